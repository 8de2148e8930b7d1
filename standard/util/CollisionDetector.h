// Checks every frame (or, with detectAtPhysicsSteps, before every physics step) whether colliders on
// chosen layers overlap a box or a sphere carried by its node, and reports each one found. Also offers
// point-in-box tests and a count of an event's listeners.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"

namespace platform {
class BoxCollider;
class Collider;
class Node;
}  // namespace platform

namespace standard {

enum class CollisionDetectorShape { Box = 0, Sphere = 1 };
ENUM_NAMES(CollisionDetectorShape, "Box", "Sphere")

class CollisionDetector : public platform::Behaviour {
public:
    /// Raised with the node of each collider found.
    using DetectEvent = platform::Action<platform::Node*>;

    template <class V>
    void Fields(V& v) {
        v("OnDetectCollision", OnDetectCollision);
        v("OnDetectNothing", OnDetectNothing);
        v("shape", shape);
        v("centerOffset", centerOffset);
        v("size", size);
        v("layerMask", layerMask);
        v("radius", radius);
        v("resultLength", resultLength);
        v("trans", trans);
        v("collisionResults", collisionResults);
        v("detectPlayer", detectPlayer);
        v("detectedCollision", detectedCollision);
        v("detectAtPhysicsSteps", detectAtPhysicsSteps);
    }
    template <class M>
    void Methods(M& m) {
        m("Clear", &CollisionDetector::Clear);
    }

    void OnCreate() override;
    void Update() override;
    void FixedUpdate() override;
    /// One detection: clears the buffer, detects, and raises OnDetectCollision for each collider found or
    /// OnDetectNothing.
    void DetectAndReport();

    /// Sphere: DetectCollisionBySphere() > 0; box: DetectCollisionByBox() > 0.
    bool DetectCollision();
    /// Oriented-box overlap into the result buffer; returns the number of colliders stored.
    int DetectCollisionByBox();
    /// Sphere overlap into the result buffer (radius × the node's world scale x); returns the count.
    int DetectCollisionBySphere();
    /// Forgets the last result and empties the buffer.
    void Clear();
    /// World-axis test against the box centred at the node's position + centerOffset (no rotation);
    /// only the flagged axes are tested; the bounds count as inside.
    bool CheckInsideDetector(platform::vec3 pos, bool checkX, bool checkY, bool checkZ) const;
    /// True when `point` lies strictly inside `box` (in the box's local space).
    static bool PointInOABB(platform::vec3 point, const platform::BoxCollider& box);
    /// True when `point`, in this node's local space less centerOffset, lies within ±size/2 on every
    /// flagged axis (bounds inside).
    bool PointInOABB(platform::vec3 point, bool checkX, bool checkY, bool checkZ) const;
    /// Listeners currently registered on `event`, whoever added them.
    template <class... Args>
    static int GetListenerNumber(const platform::Action<Args...>& event) {
        return event.Count();
    }

    float Radius() const { return radius; }
    std::span<platform::Collider* const> CollisionResults() const { return collisionResults; }
    bool DetectedCollision() const { return detectedCollision; }
    bool DetectPlayer() const { return detectPlayer; }

    DetectEvent OnDetectCollision;
    platform::Action<> OnDetectNothing;
    CollisionDetectorShape shape = CollisionDetectorShape::Box;
    /// Centre of the volume in the node's local space.
    platform::vec3 centerOffset{0};
    /// Box edge lengths in the node's local units.
    platform::vec3 size{0};
    platform::LayerMask layerMask = 0;
    /// Sphere radius in the node's local units.
    float radius = 0;
    /// Capacity of the result buffer: at most this many colliders are reported per frame.
    int resultLength = 5;
    /// Detect before every physics step instead of every frame: what is reported, and how often, then
    /// follows the simulation rather than the frame rate (a judge that counts steps needs this).
    bool detectAtPhysicsSteps = false;

private:
    platform::Node* trans = nullptr;
    std::vector<platform::Collider*> collisionResults;
    bool detectPlayer = false;
    bool detectedCollision = false;
};

}  // namespace standard
