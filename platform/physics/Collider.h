// Base of the primitive colliders. A collider with a Rigidbody on its node or above it is part of that
// body's shape (the nearest body wins, also after re-parenting); without one it is static. Layers of the
// collider's node filter which pairs collide and which queries find it. Shape values (centre, size,
// radius, ...) take effect through the setters or OnValidate; a static follows its node's moves and scale.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderNative;
struct PhysicsAccess;
}  // namespace detail

/// Primitive kind of a collider.
enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Behaviour {
public:
    ~Collider() override;

    template <class V>
    void Fields(V& v) {
        v("center", center);
    }

    virtual ColliderShape Shape() const = 0;
    /// Centre in the node's local space (scaled with the node).
    vec3 Center() const { return center; }
    void SetCenter(vec3 value);
    /// The body whose compound shape holds this collider; null while static or not in a world.
    Rigidbody* AttachedRigidbody() const;
    /// World-space bounds of the collider as currently built (empty box when not in a world).
    void WorldBounds(vec3& min, vec3& max) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnValidate() override;
    bool HasFrameHooks() const override { return false; }

    vec3 center{0};

protected:
    /// Shape values changed: the world rebuilds the shape before the next step or query.
    void ShapeChanged();

private:
    friend struct detail::PhysicsAccess;
    PhysicsWorld* world = nullptr;
    detail::ColliderNative* native = nullptr;  // owned by the world
};

}  // namespace platform
