// Rigid bodies and their compound shapes: building a body's compound from the colliders it owns about
// its real centre of mass, its settings, keeping kinematic compounds posed by their bones, dynamic bodies
// teleported when their node is moved and written back after each step. Internal to platform/physics
// (brings Bullet in).
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/detail/BodyNative.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/scene/Layers.h"

namespace platform {
class Collider;
}

namespace platform::detail {

class BodyCompounds {
public:
    explicit BodyCompounds(BulletWorld& bullet) : bullet(bullet) {}

    void AddToWorld(BodyNative& b);
    void RemoveFromWorld(BodyNative& b);
    /// Out of the world at once (its compound may point at shapes about to change), rebuilt before the
    /// next step or query.
    void MarkDirty(BodyNative& b);
    /// Mass, kinematic flag, gravity and damping from the component.
    void ApplySettings(BodyNative& b);
    /// Rebuilds the compound from the placement of the colliders the body owns and recomputes the mass
    /// properties about the real centre of mass. The body keeps its velocities; its frame moves to the
    /// new centre.
    void Rebuild(BodyNative& b);
    /// Puts the body at its node's pose at rest and re-adds it, so the broadphase follows a mode change.
    void RestartAtNode(BodyNative& b);
    /// No velocity and no pending force.
    void Stop(BodyNative& b);

    /// The layers of the colliders in the built compound (read again after any node of the scene
    /// changed layer).
    LayerMask Layers(BodyNative& b) const;

    /// Kinematic bodies: children follow their bones, the body follows its node. `forQuery`: bounds are
    /// refreshed at once (a step refreshes those of moving bodies itself).
    void FollowNode(BodyNative& b, bool forQuery);
    /// Dynamic bodies: a node moved by someone else since the last write-back teleports the body.
    void TeleportIfMoved(BodyNative& b);
    /// Damping factors for a step of `seconds`.
    void UpdateDamping(BodyNative& b, float seconds);
    /// Dynamic bodies: broadphase bounds left behind by the last step's move (see WriteBack) are set now
    /// for a query; before a step they are left to the step's own pass over awake bodies.
    void RefreshBounds(BodyNative& b, bool forQuery);
    /// After a step: an awake dynamic body writes its pose to its node. Its broadphase bounds, which the
    /// step computed before moving it, wait for the next query that can hit it or the next step.
    void WriteBack(BodyNative& b);

    /// The point of the body's colliders nearest `point`; false without colliders.
    bool ClosestPoint(const BodyNative& b, vec3 point, vec3& closest) const;
    /// World frame of `collider`'s child in the built compound; false when it is not there.
    bool ChildFrame(const BodyNative& b, const Collider& collider, btTransform& frame) const;

private:
    BulletWorld& bullet;
    // Kept between rebuilds so that a rebuild of an unchanged body allocates nothing of its own.
    std::vector<Collider*> found;
    std::vector<btScalar> masses;
};

}  // namespace platform::detail
