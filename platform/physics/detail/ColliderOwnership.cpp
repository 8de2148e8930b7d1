/*
 * Decides for each enabled collider whether it stands alone as a static or is part of the nearest
 * body at or above its node, and keeps the Bullet objects in line with that. Adding, removing and
 * editing mostly set dirty flags or queue work; Sync settles it in order: owners, changed
 * dimensions, moved statics, then bodies. Records are either active or kept for a disabled
 * component, and sit in the matching list. Once owners are resolved, an active collider has either
 * an owner or a static object, not both.
 */
#include "platform/physics/detail/ColliderOwnership.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/ColliderShapes.h"
#include "platform/physics/detail/PhysicsAccess.h"
#include "platform/scene/Node.h"

namespace platform::detail {

ColliderOwnership::ColliderOwnership(PhysicsWorld& owner, BulletWorld& bullet, BodyCompounds& compounds)
    : owner(owner), bullet(bullet), compounds(compounds) {}

// Bodies leave the world before the collider records go, because those records own the collision
// shapes. Kept records are already out of the world and only need untying and freeing.
ColliderOwnership::~ColliderOwnership() {
    for (BodyNative* b : bodies) {
        compounds.RemoveFromWorld(*b);
        PhysicsAccess::Attach(*b->body, nullptr, nullptr);
        delete b;
    }
    for (ColliderNative* c : colliders) {
        if (c->staticObject) bullet.RemoveStatic(*c->staticObject);
        PhysicsAccess::Attach(*c->collider, nullptr, nullptr);
        delete c;
    }
    for (BodyNative* b : keptBodies) {
        PhysicsAccess::Attach(*b->body, nullptr, nullptr);
        delete b;
    }
    for (ColliderNative* c : keptColliders) {
        PhysicsAccess::Attach(*c->collider, nullptr, nullptr);
        delete c;
    }
}

// Files the record only; the next ResolveOwners gives it an owner or a static object. A kept
// record is reused together with its shape.
void ColliderOwnership::AddCollider(Collider& collider) {
    ColliderNative* c = PhysicsAccess::Record(collider);
    if (c && !c->kept) return;
    if (c) {
        c->kept = false;
        std::erase(keptColliders, c);
    } else {
        c = new ColliderNative();
        c->collider = &collider;
        PhysicsAccess::Attach(collider, &owner, c);
    }
    // Values set while disabled reach the shape: Ensure compares them with the ones it was built from.
    c->dimsDirty = true;
    colliders.push_back(c);
    dimsChanged = true;
    topologyDirty = true;
}

// The owner is told before the link to it is cleared, as that link is the only way to its
// compound. The shape stays in the record, so KeepCollider can hold on to it.
void ColliderOwnership::Detach(ColliderNative& c) {
    if (c.owner)
        if (BodyNative* b = PhysicsAccess::Native(*c.owner)) compounds.MarkDirty(*b);
    c.owner = nullptr;
    RemoveStatic(c);
    std::erase(colliders, &c);
}

void ColliderOwnership::KeepCollider(Collider& collider) {
    ColliderNative* c = PhysicsAccess::Native(collider);
    if (!c) return;
    Detach(*c);
    c->kept = true;
    keptColliders.push_back(c);
}

void ColliderOwnership::RemoveCollider(Collider& collider) {
    ColliderNative* c = PhysicsAccess::Record(collider);
    if (!c) return;
    if (c->kept)
        std::erase(keptColliders, c);
    else
        Detach(*c);
    PhysicsAccess::Attach(collider, nullptr, nullptr);
    delete c;
}

// The change reaches Bullet by one of two ways at the next Sync: a static is queued to be placed
// again, an owned collider has its body's compound marked through dimsChanged.
void ColliderOwnership::ColliderChanged(Collider& collider) {
    ColliderNative* c = PhysicsAccess::Native(collider);
    if (!c) return;
    c->dimsDirty = true;
    dimsChanged = true;
    if (c->staticObject) QueueStatic(*c);
}

void ColliderOwnership::AddBody(Rigidbody& body) {
    BodyNative* b = PhysicsAccess::Record(body);
    if (b && !b->kept) return;
    if (b) {
        b->kept = false;
        b->shapeDirty = true;  // its colliders are owned again at the next sync
        std::erase(keptBodies, b);
    } else {
        b = new BodyNative();
        b->body = &body;
        PhysicsAccess::Attach(body, &owner, b);
    }
    bodies.push_back(b);
    // Colliders at or below this node may so far be statics or belong to a body higher up, so
    // owners are worked out again.
    topologyDirty = true;
}

void ColliderOwnership::Detach(BodyNative& b) {
    compounds.RemoveFromWorld(b);
    // Clearing the link also matters for safety of later reads: ResolveOwners and Sync follow
    // c->owner, which may be freed after this.
    for (ColliderNative* c : colliders)
        if (c->owner == b.body) c->owner = nullptr;  // left without a static object: resolved next sync
    std::erase(bodies, &b);
    topologyDirty = true;
}

void ColliderOwnership::KeepBody(Rigidbody& body) {
    BodyNative* b = PhysicsAccess::Native(body);
    if (!b) return;
    Detach(*b);
    // Enabled again, a body starts from its node's pose at rest, as a new one would.
    if (b->rigid) compounds.Stop(*b);
    b->shapeDirty = true;
    b->kept = true;
    keptBodies.push_back(b);
}

void ColliderOwnership::RemoveBody(Rigidbody& body) {
    BodyNative* b = PhysicsAccess::Record(body);
    if (!b) return;
    if (b->kept)
        std::erase(keptBodies, b);
    else
        Detach(*b);
    PhysicsAccess::Attach(body, nullptr, nullptr);
    delete b;
}

// Walks from the collider's own node to the root, so the nearest body wins. A body without an
// active record is passed over and the search goes on upward; null makes the collider a static.
Rigidbody* ColliderOwnership::OwnerOf(const Collider& c) const {
    for (const Node* n = &c.GetNode(); n; n = n->Parent())
        for (int i = 0; i < n->ComponentCount(); ++i)
            if (auto* rb = ComponentAs<Rigidbody>(n->ComponentAt(i)); rb && PhysicsAccess::Native(*rb))
                return rb;
    return nullptr;
}

void ColliderOwnership::ResolveOwners() {
    if (!topologyDirty) return;
    topologyDirty = false;
    for (ColliderNative* c : colliders) {
        Rigidbody* found = OwnerOf(*c->collider);
        // Nothing to do if the owner is unchanged, except for a collider with neither owner nor
        // static object: a new one, or one whose body has just left, has null on both sides yet
        // still needs AddStatic.
        if (found == c->owner && (found || c->staticObject)) continue;
        if (c->owner)
            if (BodyNative* old = PhysicsAccess::Native(*c->owner)) compounds.MarkDirty(*old);
        c->owner = found;
        if (found) {
            RemoveStatic(*c);
            compounds.MarkDirty(*PhysicsAccess::Native(*found));
        } else {
            AddStatic(*c);
        }
    }
}

// Owners come first, since resolving them can mark this very compound dirty.
BodyNative& ColliderOwnership::Ready(BodyNative& b) {
    ResolveOwners();
    if (!b.rigid || b.shapeDirty) compounds.Rebuild(b);
    return b;
}

void ColliderOwnership::AddStatic(ColliderNative& c) {
    auto object = std::make_unique<btCollisionObject>();
    object->setUserPointer(c.collider);
    c.staticObject = std::move(object);
    PlaceStatic(c);
    // Watched even if PlaceStatic left it out for its range, so that a move back into range queues
    // it again.
    c.collider->GetNode().WatchMoves();
}

void ColliderOwnership::RemoveStatic(ColliderNative& c) {
    if (!c.staticObject) return;
    bullet.RemoveStatic(*c.staticObject);
    c.staticObject.reset();
    c.collider->GetNode().UnwatchMoves();
    // A record left in the queue would reach PlaceStatic without a static object, or after being
    // freed.
    if (c.queued) {
        std::erase(movedStatics, &c);
        c.queued = false;
    }
}

// The flag keeps a collider in the list once, however many moves and edits come before the next
// Sync.
void ColliderOwnership::QueueStatic(ColliderNative& c) {
    if (c.queued) return;
    c.queued = true;
    movedStatics.push_back(&c);
}

// Looks at this node's own components only; owned colliders are skipped because their body carries
// them.
void ColliderOwnership::NodeMoved(Node& node) {
    for (int i = 0; i < node.ComponentCount(); ++i)
        if (auto* collider = ComponentAs<Collider>(node.ComponentAt(i)))
            if (ColliderNative* c = PhysicsAccess::Native(*collider); c && c->staticObject) QueueStatic(*c);
}

void ColliderOwnership::PlaceStatic(ColliderNative& c) {
    btCollisionObject& object = *c.staticObject;
    bool inWorld = object.getBroadphaseHandle() != nullptr;
    btTransform frame = ColliderFrame(*c.collider);
    if (!IsFinite(frame) || !IsFinite(ColliderShapes::Dims(*c.collider))) {
        // Bounds at infinity break the broadphase: the collider stays out until its node is back in range.
        if (inWorld) bullet.RemoveStatic(object);
        if (!c.outOfRange)
            LogError("Physics: the collider on " + c.collider->GetNode().Path() +
                     " is placed or scaled beyond the float range; it is left out of physics");
        c.outOfRange = true;
        return;
    }
    c.outOfRange = false;
    bool reshaped = ColliderShapes::Ensure(c);
    if (reshaped && inWorld) bullet.RemoveStatic(object);  // a new shape needs a new broadphase entry
    // An enabled collider may come back with its kept shape: Ensure then rebuilds nothing, but the
    // new object still has to be given the shape.
    if (reshaped || !object.getCollisionShape()) object.setCollisionShape(c.shape.get());
    bool moved = !SameTransform(frame, object.getWorldTransform());
    if (moved) object.setWorldTransform(frame);
    // Entering the broadphase again stamps a new place in the query order; a plain move only
    // updates the bounds and keeps the old place.
    if (reshaped || !inWorld)
        bullet.AddStatic(object);
    else if (moved)
        bullet.UpdateBounds(object);
}

void ColliderOwnership::SyncStatics() {
    // Placing reads the node's world placement, so its next move is heard again.
    for (ColliderNative* c : movedStatics) {
        // PlaceStatic calls the world's RemoveStatic, not the one here, so the list is not edited
        // while it is walked.
        c->queued = false;
        PlaceStatic(*c);
    }
    movedStatics.clear();
}

// Owners are settled first because the steps after it read c->owner and the static objects. The
// mask narrows only the pose and bounds work on bodies; statics and dirty compounds are brought up
// to date for any mask.
void ColliderOwnership::Sync(bool forQuery, LayerMask mask) {
    ResolveOwners();
    if (dimsChanged) {
        dimsChanged = false;
        // Body shapes take their nodes' scale when built; edits through the setters or OnValidate
        // rebuild them (checking every child's scale every step costs too much).
        for (ColliderNative* c : colliders)
            if (c->owner && c->dimsDirty)
                if (BodyNative* b = PhysicsAccess::Native(*c->owner)) compounds.MarkDirty(*b);
    }
    SyncStatics();
    for (BodyNative* b : bodies) {
        if (b->shapeDirty || !b->rigid) compounds.Rebuild(*b);
        // Layers 0b1001 against mask 0b0010 gives 0, and the body is skipped.
        if (!(compounds.Layers(*b) & mask)) continue;
        ++bodySyncs;
        if (b->body->IsKinematic()) {
            compounds.FollowNode(*b, forQuery);
        } else {
            compounds.TeleportIfMoved(*b);
            compounds.RefreshBounds(*b, forQuery);
        }
    }
}

}  // namespace platform::detail
