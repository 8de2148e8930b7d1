// The physics world's door into its components: the record each one holds and the world it is in.
// Internal to platform/physics.
#pragma once

#include "platform/physics/Cloth.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform::detail {

struct PhysicsAccess {
    static ColliderNative* Native(const Collider& c) { return c.native; }
    static BodyNative* Native(const Rigidbody& b) { return b.native; }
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
