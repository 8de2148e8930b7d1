// Which body owns which collider: the world's records of colliders and bodies, the nearest enabled body
// above each collider, and the static objects of the colliders no body owns. Ownership is worked out
// again, lazily, whenever colliders or bodies come and go or a node changes parent. A static is placed
// again only when its node tells it moved or its values were set, so idle statics cost nothing per step.
// Internal to platform/physics (brings Bullet in).
#pragma once

#include <vector>

#include "platform/physics/detail/BodyCompounds.h"
#include "platform/physics/detail/BodyNative.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/ColliderNative.h"
#include "platform/scene/Layers.h"

namespace platform {
class Collider;
class Node;
class PhysicsWorld;
class Rigidbody;
}  // namespace platform

namespace platform::detail {

class ColliderOwnership {
public:
    ColliderOwnership(PhysicsWorld& owner, BulletWorld& bullet, BodyCompounds& compounds);
    /// Unties every component still in the world.
    ~ColliderOwnership();
    ColliderOwnership(const ColliderOwnership&) = delete;
    ColliderOwnership& operator=(const ColliderOwnership&) = delete;

    /// Adds a collider, or takes back the record it kept while disabled.
    void AddCollider(Collider& collider);
    /// Takes a disabled collider out of the world and keeps its record and shape for its next enable.
    void KeepCollider(Collider& collider);
    /// Drops the collider's record, in the world or kept.
    void RemoveCollider(Collider& collider);
    /// The collider's shape values changed: its shape (and its body's compound) is rebuilt before the
    /// next step or query.
    void ColliderChanged(Collider& collider);
    /// Adds a body, or takes back the record it kept while disabled.
    void AddBody(Rigidbody& body);
    /// Takes a disabled body out of the world at rest and keeps its objects for its next enable.
    void KeepBody(Rigidbody& body);
    /// Drops the body's record, in the world or kept.
    void RemoveBody(Rigidbody& body);
    /// Owners are worked out again before the next step or query.
    void MarkTopologyDirty() { topologyDirty = true; }
    /// The statics on `node` are placed again before the next step or query.
    void NodeMoved(Node& node);

    /// Works out owners if anything changed since the last time.
    void ResolveOwners();
    /// Owners worked out and the body's compound built: what every body operation needs first.
    BodyNative& Ready(BodyNative& b);
    /// Brings shapes, static placements and bodies up to date with the scene (see PhysicsWorld::SyncTransforms).
    /// A query passes its mask: bodies none of whose colliders are on its layers are left as they are
    /// (the next step, or a query that can hit them, brings them up).
    void Sync(bool forQuery, LayerMask mask = kAllLayers);
    /// Bodies brought up to their nodes so far (each body once per step or per query that synced it).
    long long BodySyncs() const { return bodySyncs; }

    const std::vector<BodyNative*>& Bodies() const { return bodies; }

private:
    Rigidbody* OwnerOf(const Collider& c) const;
    /// Out of the world and the lists of the world's colliders and bodies.
    void Detach(ColliderNative& c);
    void Detach(BodyNative& b);
    void AddStatic(ColliderNative& c);
    void RemoveStatic(ColliderNative& c);
    /// Places a static at its collider's current frame and shape.
    void PlaceStatic(ColliderNative& c);
    void QueueStatic(ColliderNative& c);
    void SyncStatics();

    PhysicsWorld& owner;
    BulletWorld& bullet;
    BodyCompounds& compounds;
    std::vector<ColliderNative*> colliders;     // owned
    std::vector<ColliderNative*> movedStatics;  // statics whose node moved or whose values changed
    std::vector<BodyNative*> bodies;            // owned
    std::vector<ColliderNative*> keptColliders;  // owned: records of disabled colliders
    std::vector<BodyNative*> keptBodies;         // owned: records of disabled bodies
    bool topologyDirty = false;
    bool dimsChanged = false;  // some collider's dimsDirty was set since the last sync
    long long bodySyncs = 0;
};

}  // namespace platform::detail
