/*
 * Turns a collider's fields and its node's scale into a Bullet primitive, and reads a Bullet
 * primitive back as a query shape. Dims folds the inputs into one vec3, Ensure compares it with
 * the record's and has Make build a new shape only when they differ, and Volume works from the
 * same vec3. Its layout depends on the shape kind, so Dims, Make, Volume and ToQueryShape have to
 * agree on it.
 */
#include "platform/physics/detail/ColliderShapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/detail/BulletMath.h"

namespace platform::detail {
namespace {

constexpr int kColliderShapeTag = 0x4C4D4252;  // marks shapes whose user pointer is a Collider
constexpr float kPi = 3.14159265358979f;

}  // namespace

vec3 ColliderShapes::Dims(const Collider& c) {
    // Absolute values keep mirrored nodes from giving negative extents. A box follows each axis;
    // round sections cannot stretch unevenly, so they take the largest scale that applies.
    vec3 s = glm::abs(c.GetNode().LossyScale());
    switch (c.Shape()) {
        case ColliderShape::Box: {
            vec3 half = glm::abs(static_cast<const BoxCollider&>(c).size) * s * 0.5f;
            return glm::max(half, vec3(kMinDimension));
        }
        case ColliderShape::Sphere: {
            float r = std::fabs(static_cast<const SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z});
            return {std::max(r, kMinDimension), 0, 0};
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            int axis = std::clamp(cap.direction, 0, 2);
            float across = axis == 0   ? std::max(s.y, s.z)
                           : axis == 1 ? std::max(s.x, s.z)
                                       : std::max(s.x, s.y);
            float r = std::max(std::fabs(cap.radius) * across, kMinDimension);
            float length = std::fabs(cap.height) * s[axis];
            // The height includes the round ends, so they come off the straight part, which stops
            // at 0 for a capsule shorter than its diameter. Radius 0.5, height 2, direction 1 and
            // scale (1, 3, 2) give r = 1, length = 6 and {1, 2, 1}.
            return {r, std::max(length * 0.5f - r, 0.0f), float(axis)};
        }
    }
    return vec3(kMinDimension);
}

std::unique_ptr<btCollisionShape> ColliderShapes::Make(ColliderShape kind, vec3 dims) {
    std::unique_ptr<btCollisionShape> shape;
    switch (kind) {
        case ColliderShape::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(dims));
            // The margin sits inside a box's extents; thin boxes need a thinner one.
            float minHalf = std::min({dims.x, dims.y, dims.z});
            // A smallest half extent of 0.01 gives a margin of 0.005; from 0.08 up it stays at
            // 0.04.
            box->setMargin(std::min(0.04f, minHalf * 0.5f));
            shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere:
            shape = std::make_unique<btSphereShape>(dims.x);
            break;
        case ColliderShape::Capsule: {
            // Bullet's capsule height is the straight part alone, so the stored half length is
            // doubled and the radius left out.
            float r = dims.x, h = dims.y * 2;
            int axis = int(dims.z);
            if (axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
    }
    return shape;
}

bool ColliderShapes::Ensure(ColliderNative& c) {
    vec3 dims = Dims(*c.collider);
    // Bit for bit: a NaN never equals itself, and a shape rebuilt on every call frees the one in use.
    bool same = c.shape && std::memcmp(&dims, &c.dims, sizeof dims) == 0;
    c.dimsDirty = false;
    if (same) return false;
    c.dims = dims;
    // This frees the previous shape, so after a true result whatever still points at the old one
    // must be given the new one.
    c.shape = Make(c.collider->Shape(), dims);
    c.shape->setUserPointer(c.collider);
    c.shape->setUserIndex(kColliderShapeTag);
    return true;
}

float ColliderShapes::Volume(ColliderShape kind, vec3 dims) {
    switch (kind) {
        case ColliderShape::Box:
            return 8 * dims.x * dims.y * dims.z;
        case ColliderShape::Sphere:
            return 4.0f / 3.0f * kPi * dims.x * dims.x * dims.x;
        case ColliderShape::Capsule:
            // A cylinder plus the two ends as one sphere: dims (1, 2, 1) give 4 pi + 4/3 pi, about
            // 16.8.
            return kPi * dims.x * dims.x * (2 * dims.y) + 4.0f / 3.0f * kPi * dims.x * dims.x * dims.x;
    }
    return 0;
}

Collider* ColliderShapes::ColliderOf(const btCollisionShape* shape) {
    // The user pointer is untyped; the tag is what makes the cast below valid, so Ensure sets both
    // together.
    if (!shape || shape->getUserIndex() != kColliderShapeTag) return nullptr;
    return static_cast<Collider*>(shape->getUserPointer());
}

bool ColliderShapes::ToQueryShape(const btCollisionShape* shape, const btTransform& frame, QueryShape& out) {
    out.axes = ToMat(frame.getBasis());
    out.center = ToVec(frame.getOrigin());
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            out.kind = ColliderShape::Box;
            // The half extents with margin are the ones Make was given; those without it would be
            // smaller.
            out.dims = ToVec(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
            return true;
        case SPHERE_SHAPE_PROXYTYPE:
            out.kind = ColliderShape::Sphere;
            out.dims = vec3(static_cast<const btSphereShape*>(shape)->getRadius(), 0, 0);
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            // The X and Z capsules derive from btCapsuleShape and report the same type, so the up
            // axis alone tells them apart.
            auto* cap = static_cast<const btCapsuleShape*>(shape);
            out.kind = ColliderShape::Capsule;
            out.dims = vec3(cap->getRadius(), cap->getHalfHeight(), float(cap->getUpAxis()));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform::detail
