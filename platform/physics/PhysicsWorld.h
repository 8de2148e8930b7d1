// The physics of one scene, made on first use by a collider, body or cloth of that scene. The engine's
// fixed step drives it: kinematic bodies and static colliders take their nodes' poses, the world steps
// by exactly the fixed step (no sub-steps, so equal inputs give equal results), then dynamic bodies
// write their poses back to their nodes.
#pragma once

#include <memory>
#include <span>

#include "platform/core/Math.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneSystem.h"

namespace platform {

class Cloth;
class Collider;
class Node;
class Rigidbody;
class Scene;

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The scene's world, made and added to the scene on first call.
    static PhysicsWorld& Of(Scene& scene);
    /// The scene's world, or null when none was made yet.
    static PhysicsWorld* Find(const Scene& scene);

    /// World gravity in metres per second squared; (0, -9.81, 0) by default.
    vec3 Gravity() const;
    void SetGravity(vec3 value);

    /// One step of `seconds` (> 0; other values do nothing).
    void FixedStep(float seconds) override;
    /// Which body owns which collider is worked out again before the next step or query.
    void ParentChanged(Node& node) override;
    /// Statics on the node are placed again before the next step or query.
    void NodeMoved(Node& node) override;
    /// Brings the world up to date with the scene (collider sets, shapes, static and kinematic poses)
    /// without stepping. Queries do this themselves, for the bodies their layer mask can hit.
    void SyncTransforms();

    // Queries; see Physics.h.
    int OverlapBox(vec3 center, vec3 halfExtents, quat orientation, std::span<Collider*> results,
                   LayerMask mask);
    int OverlapSphere(vec3 center, float radius, std::span<Collider*> results, LayerMask mask);
    bool SphereCast(vec3 origin, float radius, vec3 direction, RaycastHit& hit, float maxDistance,
                    LayerMask mask);

    /// Number of Bullet objects in the world (bodies, static colliders, cloths); for tests and tools.
    int ObjectCount() const;
    /// Steps taken so far.
    long long StepCount() const;
    /// Bodies brought up to their nodes so far: every body at each step, and at each query the bodies
    /// with a collider on one of its layers; for tests and tools.
    long long BodySyncCount() const;
    /// Collision cells cached for the cloths; for tests and tools (they must not pile up over restarts).
    int ClothCollisionCells() const;

    // Hooks of the physics components.
    void AddCollider(Collider& collider);
    /// A disabled collider leaves the world; its record and shape wait for it to be enabled again.
    void KeepCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    /// The body whose compound holds `collider`; null while static.
    Rigidbody* ColliderOwner(const Collider& collider);
    void AddBody(Rigidbody& body);
    /// A disabled body leaves the world at rest; its objects wait for it to be enabled again.
    void KeepBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyModeChanged(Rigidbody& body);
    void BodySettingsChanged(Rigidbody& body);
    void AddCloth(Cloth& cloth);
    void RemoveCloth(Cloth& cloth);

    // Body operations behind Rigidbody's API.
    vec3 BodyVelocity(const Rigidbody& body) const;
    void SetBodyVelocity(Rigidbody& body, vec3 value);
    vec3 BodyAngularVelocity(const Rigidbody& body) const;
    void SetBodyAngularVelocity(Rigidbody& body, vec3 radiansPerSecond);
    vec3 BodyCenterOfMass(const Rigidbody& body);
    void AddBodyForce(Rigidbody& body, vec3 force, const vec3* worldPoint, ForceMode mode);
    /// The point of the body's colliders nearest `point` (the point itself when inside one).
    bool ClosestPointOnBody(Rigidbody& body, vec3 point, vec3& closest);
    bool BodySleeping(const Rigidbody& body) const;
    void WakeBody(Rigidbody& body);
    void ColliderBounds(const Collider& collider, vec3& min, vec3& max) const;

    // Cloth data behind Cloth's API.
    int ClothVertexCount(const Cloth& cloth) const;
    vec3 ClothVertex(const Cloth& cloth, int index) const;
    vec3 ClothRestVertex(const Cloth& cloth, int index) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace platform
