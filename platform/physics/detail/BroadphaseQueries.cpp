#include "platform/physics/detail/BroadphaseQueries.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/QueryGeometry.h"
#include "platform/physics/detail/BodyNative.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/ColliderShapes.h"
#include "platform/physics/detail/PhysicsAccess.h"
#include "platform/scene/Node.h"

namespace platform::detail {
namespace {

// Added to a cast's reach and radius when the tree is searched, so that rounding never drops a collider
// the exact test would find (a cast that starts touching, one that ends touching).
constexpr btScalar kSearchSlack = 1e-3f;

bool InMask(const Collider& c, LayerMask mask) {
    return (mask >> c.GetNode().Layer()) & 1u;
}

// Calls visit(collider, shape, worldFrame, objectIndex, childIndex) for `object`'s collider shapes on
// `mask` layers whose bounds meet [lo, hi]: a static's own shape, a body's compound children (none of
// them looked at when the body has no collider on those layers).
template <class Visit>
void VisitShapes(const btCollisionObject& object, const btVector3& lo, const btVector3& hi, LayerMask mask,
                 Visit& visit) {
    int index = object.getUserIndex2();
    switch (object.getUserIndex()) {
        case kStaticKind: {
            const btCollisionShape* shape = object.getCollisionShape();
            Collider* c = ColliderShapes::ColliderOf(shape);
            if (c && InMask(*c, mask)) visit(*c, shape, object.getWorldTransform(), index, 0);
            break;
        }
        case kBodyKind: {
            const BodyNative* b =
                PhysicsAccess::Native(*static_cast<const Rigidbody*>(object.getUserPointer()));
            if (!b || !(b->layers & mask)) break;
            auto* compound = static_cast<const btCompoundShape*>(object.getCollisionShape());
            for (int k = 0; k < compound->getNumChildShapes(); ++k) {
                const btCollisionShape* child = compound->getChildShape(k);
                Collider* c = ColliderShapes::ColliderOf(child);
                if (!c || !InMask(*c, mask)) continue;
                btTransform frame = object.getWorldTransform() * compound->getChildTransform(k);
                btVector3 childMin, childMax;
                child->getAabb(frame, childMin, childMax);
                if (TestAabbAgainstAabb2(childMin, childMax, lo, hi)) visit(*c, child, frame, index, k);
            }
            break;
        }
        default:
            break;  // cloth is not queried
    }
}

template <class Visit>
struct BoundsSearch : btBroadphaseAabbCallback {
    btVector3 lo, hi;
    LayerMask mask;
    Visit& visit;
    BoundsSearch(const btVector3& lo, const btVector3& hi, LayerMask mask, Visit& visit)
        : lo(lo), hi(hi), mask(mask), visit(visit) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // The tree's leaves are padded; the proxy holds the object's real bounds.
        if (TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, lo, hi))
            VisitShapes(*static_cast<const btCollisionObject*>(proxy->m_clientObject), lo, hi, mask, visit);
        return true;
    }
};

template <class Visit>
struct SweepSearch : btBroadphaseRayCallback {
    btVector3 lo, hi;  // bounds of the whole sweep, for a compound's children
    LayerMask mask;
    Visit& visit;
    SweepSearch(const btVector3& direction, btScalar length, const btVector3& lo, const btVector3& hi,
                LayerMask mask, Visit& visit)
        : lo(lo), hi(hi), mask(mask), visit(visit) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        VisitShapes(*static_cast<const btCollisionObject*>(proxy->m_clientObject), lo, hi, mask, visit);
        return true;
    }
};

}  // namespace

BroadphaseQueries::BroadphaseQueries(BulletWorld& bullet) : bullet(bullet) {
    found.reserve(64);
}

template <class Test>
int BroadphaseQueries::Overlap(const btVector3& lo, const btVector3& hi, std::span<Collider*> results,
                               LayerMask mask, Test&& test) {
    found.clear();
    auto visit = [&](Collider& c, const btCollisionShape* shape, const btTransform& frame, int object,
                     int child) {
        QueryShape target;
        if (ColliderShapes::ToQueryShape(shape, frame, target) && test(target))
            found.push_back({object, child, &c});
    };
    BoundsSearch<decltype(visit)> search(lo, hi, mask, visit);
    bullet.Broadphase().aabbTest(lo, hi, search);
    std::sort(found.begin(), found.end());
    int count = std::min(int(found.size()), int(results.size()));
    for (int i = 0; i < count; ++i) results[i] = found[i].collider;
    return count;
}

int BroadphaseQueries::OverlapBox(vec3 center, vec3 halfExtents, quat orientation,
                                  std::span<Collider*> results, LayerMask mask) {
    QueryShape box;
    box.kind = ColliderShape::Box;
    box.axes = glm::mat3_cast(orientation);
    box.center = center;
    box.dims = halfExtents;
    btBoxShape bounds(ToBt(halfExtents));
    bounds.setMargin(0);
    btVector3 lo, hi;
    bounds.getAabb(btTransform(ToBt(orientation), ToBt(center)), lo, hi);
    return Overlap(lo, hi, results, mask,
                   [&](const QueryShape& target) { return QueryGeometry::OverlapsBox(target, box); });
}

int BroadphaseQueries::OverlapSphere(vec3 center, float radius, std::span<Collider*> results,
                                     LayerMask mask) {
    btVector3 c = ToBt(center), r(radius, radius, radius);
    return Overlap(c - r, c + r, results, mask, [&](const QueryShape& target) {
        return QueryGeometry::OverlapsSphere(target, center, radius);
    });
}

bool BroadphaseQueries::SphereCast(vec3 origin, float radius, vec3 direction, float maxDistance,
                                   LayerMask mask, RaycastHit& hit) {
    bool any = false;
    Found best;
    float bestDistance = 0;
    QueryShape bestShape;
    auto visit = [&](Collider& c, const btCollisionShape* shape, const btTransform& frame, int object,
                     int child) {
        QueryShape target;
        if (!ColliderShapes::ToQueryShape(shape, frame, target)) return;
        float t;
        if (!QueryGeometry::SweepSphere(target, origin, direction, radius, maxDistance, t)) return;
        Found candidate{object, child, &c};
        // The nearest wins; between equals, the one whose object entered the world first.
        if (any && (t > bestDistance || (t == bestDistance && !(candidate < best)))) return;
        any = true;
        best = candidate;
        bestDistance = t;
        bestShape = target;
    };
    btVector3 o = ToBt(origin), d = ToBt(direction);
    btScalar reach = radius + kSearchSlack;
    btVector3 end = o + d * maxDistance;
    btVector3 lo = o, hi = o;
    lo.setMin(end);
    hi.setMax(end);
    lo -= btVector3(reach, reach, reach);
    hi += btVector3(reach, reach, reach);
    btScalar length = maxDistance + kSearchSlack * std::max(btScalar(1), maxDistance);
    // A sweep long along at most one axis is well bounded by its box, and the box search is the cheaper
    // walk; a long slanted one would meet much of the tree that way, so it follows the ray instead.
    int longAxes = 0;
    for (int i = 0; i < 3; ++i) longAxes += maxDistance * std::fabs(direction[i]) > 2 * reach;
    if (longAxes <= 1) {
        BoundsSearch<decltype(visit)> search(lo, hi, mask, visit);
        bullet.Broadphase().aabbTest(lo, hi, search);
    } else {
        SweepSearch<decltype(visit)> search(d, length, lo, hi, mask, visit);
        bullet.Broadphase().rayTest(o, o + d * length, search, btVector3(-reach, -reach, -reach),
                                    btVector3(reach, reach, reach));
    }
    if (!any) return false;
    vec3 centre = origin + direction * bestDistance;
    vec3 point = QueryGeometry::ClosestPoint(bestShape, centre);
    vec3 normal = centre - point;
    normal = glm::dot(normal, normal) > 1e-12f ? glm::normalize(normal) : -direction;
    hit.point = point;
    hit.normal = normal;
    hit.distance = bestDistance;
    hit.collider = best.collider;
    return true;
}

}  // namespace platform::detail
