// A soft cloth patch hanging from its node: a grid in the node's local x-y plane whose top edge is pinned
// to the node (it follows the node's movement) and whose rest hangs down along the node's -y. It falls
// under gravity and collides with colliders on layers that collide with the node's layer. Every time
// the component is enabled (its node re-activated) the cloth starts again from its rest shape.
#pragma once

#include <span>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class PhysicsWorld;
namespace detail {
struct ClothNative;
struct PhysicsAccess;
}  // namespace detail

class Cloth : public Behaviour {
public:
    ~Cloth() override;

    template <class V>
    void Fields(V& v) {
        v("size", size);
        v("resolutionX", resolutionX);
        v("resolutionY", resolutionY);
        v("mass", mass);
        v("stretchStiffness", stretchStiffness);
        v("bendStiffness", bendStiffness);
        v("damping", damping);
        v("useGravity", useGravity);
    }

    /// Number of particles of the current simulation (0 while disabled).
    int VertexCount() const;
    /// World position of particle `index` (row by row, top row first); zero for a bad index.
    vec3 Vertex(int index) const;
    /// Rest position of particle `index` in the node's local space.
    vec3 RestVertex(int index) const;
    /// Copies up to `out.size()` world particle positions; returns how many were written.
    int GetVertices(std::span<vec3> out) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Settings changed in place: starts again from the new rest shape.
    void OnValidate() override;
    bool HasFrameHooks() const override { return false; }

    /// Width (x) and height (y) of the patch in the node's local units.
    vec2 size{1, 1};
    /// Particles along x and along y, each at least 2 (smaller values are raised to 2).
    int resolutionX = 8;
    int resolutionY = 8;
    /// Total mass in kilograms of the free particles.
    float mass = 0.5f;
    /// 0..1: resistance to stretching and to bending.
    float stretchStiffness = 0.9f;
    float bendStiffness = 0.3f;
    /// 0..1: velocity damping.
    float damping = 0.05f;
    bool useGravity = true;

private:
    friend struct detail::PhysicsAccess;
    PhysicsWorld* world = nullptr;
    detail::ClothNative* native = nullptr;  // owned by the world
};

}  // namespace platform
