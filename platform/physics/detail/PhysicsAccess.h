// The physics world's door into its components: the record each one holds and the world it is in.
// Internal to platform/physics.
#pragma once

#include "platform/physics/Cloth.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BodyNative.h"
#include "platform/physics/detail/ColliderNative.h"

namespace platform::detail {

struct PhysicsAccess {
    /// The record of a component in the world; null while it is disabled (its record is then only kept).
    static ColliderNative* Native(const Collider& c) { return c.native && !c.native->kept ? c.native : nullptr; }
    static BodyNative* Native(const Rigidbody& b) { return b.native && !b.native->kept ? b.native : nullptr; }
    /// The record a component holds, in the world or kept while it is disabled.
    static ColliderNative* Record(const Collider& c) { return c.native; }
    static BodyNative* Record(const Rigidbody& b) { return b.native; }
    static ClothNative* Native(const Cloth& c) { return c.native; }

    /// Ties a component to its record and world; nulls untie it.
    static void Attach(Collider& c, PhysicsWorld* world, ColliderNative* native) {
        c.world = world;
        c.native = native;
    }
    static void Attach(Rigidbody& b, PhysicsWorld* world, BodyNative* native) {
        b.world = world;
        b.native = native;
    }
    static void Attach(Cloth& c, PhysicsWorld* world, ClothNative* native) {
        c.world = world;
        c.native = native;
    }
};

}  // namespace platform::detail
