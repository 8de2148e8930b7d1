// Bullet shapes of the primitive colliders: the world-unit values a shape is built from, building it,
// and reading it back as a query shape. Internal to platform/physics (brings Bullet in).
#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/QueryShape.h"
#include "platform/physics/detail/ColliderNative.h"

namespace platform::detail {

class ColliderShapes {
public:
    /// Least half extent, radius or cloth size, in world units: degenerate values are raised to it.
    static constexpr float kMinDimension = 1e-4f;

    /// The values a collider's shape is built from, in world units: box half extents; sphere
    /// (radius, 0, 0); capsule (radius, half length of the straight part, axis).
    static vec3 Dims(const Collider& collider);
    /// Builds the record's shape for the collider's current values; true when it changed.
    static bool Ensure(ColliderNative& record);
    /// Volume of a shape of `dims`, which shares a body's mass among its colliders.
    static float Volume(ColliderShape kind, vec3 dims);
    /// The collider a shape was built for; null for shapes made by others.
    static Collider* ColliderOf(const btCollisionShape* shape);
    /// `shape` at world `frame` as the queries see it; false for a shape that is not a primitive.
    static bool ToQueryShape(const btCollisionShape* shape, const btTransform& frame, QueryShape& out);

private:
    static std::unique_ptr<btCollisionShape> Make(ColliderShape kind, vec3 dims);
};

}  // namespace platform::detail
