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
    long long serial = 0;  // order of arrival, which the world's collider list keeps
    // While static: what the static object was last placed from (its node's world version and the
    // centre), so that statics whose node stayed put cost one comparison per step.
    unsigned staticNodeVersion = 0;
    vec3 staticCenter{0};
};

}  // namespace platform::detail
