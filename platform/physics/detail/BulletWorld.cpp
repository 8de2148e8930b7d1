#include "platform/physics/detail/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "platform/physics/Cloth.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/ColliderShapes.h"
#include "platform/scene/Node.h"

namespace platform::detail {
namespace {

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = BulletWorld::kManifoldPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = BulletWorld::kAlgorithmPoolSize;
    return info;
}

// Pair filters. Rigid pairs are filtered per child collider by the layers of the colliders' nodes;
// whole objects only by kind (two objects that cannot move never collide) and, for cloth, by layer.
int ObjectLayer(const btCollisionObject* o) {
    void* p = o->getUserPointer();
    switch (o->getUserIndex()) {
        case kStaticKind:
            return static_cast<Collider*>(p)->GetNode().Layer();
        case kBodyKind:
            return static_cast<Rigidbody*>(p)->GetNode().Layer();
        case kClothKind:
            return static_cast<Cloth*>(p)->GetNode().Layer();
        default:
            return -1;
    }
}

bool ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
    if (!Physics::AnyLayerPairIgnored()) return true;
    const Collider* ca = ColliderShapes::ColliderOf(a);
    const Collider* cb = ColliderShapes::ColliderOf(b);
    if (!ca || !cb) return true;
    return Physics::LayersCollide(ca->GetNode().Layer(), cb->GetNode().Layer());
}

}  // namespace

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    if (a->getUserIndex() == kClothKind || b->getUserIndex() == kClothKind) {
        int la = ObjectLayer(a), lb = ObjectLayer(b);
        if (la >= 0 && lb >= 0 && !Physics::LayersCollide(la, lb)) return false;
    }
    return true;
}

BulletWorld::BulletWorld() : config(PoolSizes()) {
    world.setGravity(gravity);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Only active objects get new bounds each step; statics are updated when they move.
    world.setForceUpdateAllAabbs(false);
    SoftInfo().m_gravity = gravity;
    // Child-level layer filtering of compound pairs. Shapes without a collider (other users of
    // Bullet in the process) always pass.
    gCompoundChildShapePairCallback = &ChildPairCollides;
    gCompoundCompoundChildShapePairCallback = &ChildPairCollides;
}

BulletWorld::~BulletWorld() = default;

void BulletWorld::SetGravity(const btVector3& value) {
    gravity = value;
    world.setGravity(gravity);
    SoftInfo().m_gravity = gravity;
}

void BulletWorld::AddStatic(btCollisionObject& object) {
    object.setUserIndex(kStaticKind);
    StampOrder(object);
    object.forceActivationState(ISLAND_SLEEPING);
    // Bounds grown by the contact threshold, as the world grows those of its own objects.
    btVector3 lo, hi,
        threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    object.setBroadphaseHandle(broadphase.createProxy(
        lo - threshold, hi + threshold, object.getCollisionShape()->getShapeType(), &object,
        btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter, &dispatcher));
    ++staticCount;
}

void BulletWorld::RemoveStatic(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    object.setBroadphaseHandle(nullptr);
    --staticCount;
}

}  // namespace platform::detail
