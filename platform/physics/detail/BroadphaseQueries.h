// Scene queries through the broadphase tree: the tree finds the objects whose bounds meet the query's,
// the query geometry decides. Results come in the order the objects entered the world (a compound's
// children in child order) whatever the shape of the tree, so they do not depend on the history of moves.
// Internal to platform/physics (brings Bullet in).
#pragma once

#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/scene/Layers.h"

namespace platform {
class Collider;
}

namespace platform::detail {

class BroadphaseQueries {
public:
    explicit BroadphaseQueries(BulletWorld& bullet);

    // The world is synced for `mask` and the arguments checked by the caller (see PhysicsWorld).
    int OverlapBox(vec3 center, vec3 halfExtents, quat orientation, std::span<Collider*> results,
                   LayerMask mask);
    int OverlapSphere(vec3 center, float radius, std::span<Collider*> results, LayerMask mask);
    /// `direction` is a unit vector; `maxDistance` finite.
    bool SphereCast(vec3 origin, float radius, vec3 direction, float maxDistance, LayerMask mask,
                    RaycastHit& hit);

private:
    struct Found {
        int object = 0;  // the order its object entered the world
        int child = 0;
        Collider* collider = nullptr;
        bool operator<(const Found& other) const {
            return object != other.object ? object < other.object : child < other.child;
        }
    };
    template <class Test>
    int Overlap(const btVector3& lo, const btVector3& hi, std::span<Collider*> results, LayerMask mask,
                Test&& test);

    BulletWorld& bullet;
    std::vector<Found> found;  // scratch, kept between queries so that queries do not allocate
};

}  // namespace platform::detail
