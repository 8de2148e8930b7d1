// Scene queries and the project-wide collision matrix. Queries run against the physics world of the
// given scene (a scene without colliders finds nothing) and report colliders, a compound's own child
// collider included; each collider knows its node.
#pragma once

#include <span>

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Layers.h"

namespace platform {

class Collider;
class Scene;

class Physics {
public:
    /// Colliders on `mask` layers that truly overlap (penetration, not mere closeness) an oriented box
    /// of `halfExtents` (world units) at `center`, written to `results` without allocating, in the order
    /// the colliders' objects entered the world (a body's own colliders in child order); returns how many
    /// were written (at most results.size()). Mask 0 finds nothing.
    static int OverlapBox(Scene& scene, vec3 center, vec3 halfExtents, std::span<Collider*> results,
                          quat orientation = kQuatIdentity, LayerMask mask = kAllLayers);
    /// As OverlapBox, for a sphere of `radius` world units.
    static int OverlapSphere(Scene& scene, vec3 center, float radius, std::span<Collider*> results,
                             LayerMask mask = kAllLayers);
    /// Sweeps a sphere of `radius` from `origin` along `direction` (normalised here) for up to
    /// `maxDistance` (infinity reaches 1e7 units); on the nearest hit fills `hit` and returns true.
    /// Colliders the sphere already overlaps at its start are passed over (touching at the start is a
    /// hit at distance 0).
    static bool SphereCast(Scene& scene, vec3 origin, float radius, vec3 direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask = kAllLayers);

    /// Stops (or, with false, restores) collisions between colliders of layers `a` and `b` (0-31).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// True when colliders of layers `a` and `b` collide (every pair does by default).
    static bool LayersCollide(int a, int b);
    /// Every pair collides again.
    static void ResetCollisionMatrix();
    /// False while every pair collides (lets pair filtering skip its layer lookups).
    static bool AnyLayerPairIgnored();
};

}  // namespace platform
