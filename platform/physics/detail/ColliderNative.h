// The world's record of one collider. Internal to platform/physics (brings Bullet in).
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>

#include "platform/core/Math.h"

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform

namespace platform::detail {

struct ColliderNative {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> staticObject;  // set while no body owns the collider
    Rigidbody* owner = nullptr;
    vec3 dims{-1};  // the values the shape was built from (see ColliderShapes::Dims)
    bool dimsDirty = true;
    bool queued = false;      // in the world's list of statics to place again
    bool outOfRange = false;  // left out of the world for a placement beyond the float range (logged once)
    // Disabled: out of the world, its shape kept for when it is enabled again (rebuilt then only if its
    // values changed meanwhile).
    bool kept = false;
};

}  // namespace platform::detail
