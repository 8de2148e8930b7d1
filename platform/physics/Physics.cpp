/*
 * Forwards scene queries to the scene's physics world and keeps one layer collision matrix for all
 * scenes. A query only looks the world up and reports nothing found when there is none. The matrix
 * stays symmetric, because changes write both rows of a pair, and `ignoredPairs` is updated with
 * it.
 */
#include "platform/physics/Physics.h"

#include <array>
#include <bit>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Row a: bit b set when layers a and b collide.
std::array<LayerMask, kLayerCount> collisionMatrix = [] {
    std::array<LayerMask, kLayerCount> m{};
    m.fill(kAllLayers);
    return m;
}();

int ignoredPairs = 0;  // bits cleared in the matrix (each ignored pair of distinct layers clears two)

bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

}  // namespace

int Physics::OverlapBox(Scene& scene, vec3 center, vec3 halfExtents, std::span<Collider*> results,
                        quat orientation, LayerMask mask) {
    PhysicsWorld* world = PhysicsWorld::Find(scene);
    return world ? world->OverlapBox(center, halfExtents, orientation, results, mask) : 0;
}

int Physics::OverlapSphere(Scene& scene, vec3 center, float radius, std::span<Collider*> results,
                           LayerMask mask) {
    PhysicsWorld* world = PhysicsWorld::Find(scene);
    return world ? world->OverlapSphere(center, radius, results, mask) : 0;
}

bool Physics::SphereCast(Scene& scene, vec3 origin, float radius, vec3 direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask) {
    PhysicsWorld* world = PhysicsWorld::Find(scene);
    if (!world) {
        // Cleared so that the caller does not read a hit left from an earlier cast.
        hit = RaycastHit{};
        return false;
    }
    return world->SphereCast(origin, radius, direction, hit, maxDistance, mask);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    if (ignore) {
        // Ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5; for a layer paired
        // with itself both lines clear the same bit.
        collisionMatrix[a] &= ~(LayerMask(1) << b);
        collisionMatrix[b] &= ~(LayerMask(1) << a);
    } else {
        collisionMatrix[a] |= LayerMask(1) << b;
        collisionMatrix[b] |= LayerMask(1) << a;
    }
    // Counted afresh from the matrix, so ignoring the same pair twice does not count it twice.
    ignoredPairs = 0;
    for (LayerMask row : collisionMatrix) ignoredPairs += std::popcount(LayerMask(~row));
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return ValidLayer(a) && ValidLayer(b) && !LayersCollide(a, b);
}

bool Physics::LayersCollide(int a, int b) {
    // An invalid layer counts as colliding, in line with GetIgnoreLayerCollision, which returns
    // false for it.
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return (collisionMatrix[a] >> b) & 1u;
}

void Physics::ResetCollisionMatrix() {
    collisionMatrix.fill(kAllLayers);
    ignoredPairs = 0;
}

bool Physics::AnyLayerPairIgnored() {
    return ignoredPairs != 0;
}

}  // namespace platform
