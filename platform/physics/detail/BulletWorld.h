// The Bullet side of one physics world: collision configuration with pools sized to a stage, dispatcher,
// broadphase, solver and the soft-rigid dynamics world, with the pair filters that apply the layer
// matrix. Internal to platform/physics (brings Bullet in).
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

namespace platform::detail {

/// What a Bullet object's user pointer is, kept in its user index.
enum ObjectKind { kStaticKind = 1, kBodyKind = 2, kClothKind = 3 };

class BulletWorld {
public:
    /// Contact manifolds and collision algorithms reserved when the world is made. A stage keeps fewer
    /// than a hundred of each; beyond the pools Bullet takes them from the physics allocator.
    static constexpr int kManifoldPoolSize = 128;
    static constexpr int kAlgorithmPoolSize = 128;

    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btSoftRigidDynamicsWorld& World() { return world; }
    const btSoftRigidDynamicsWorld& World() const { return world; }
    btSoftBodyWorldInfo& SoftInfo() { return world.getWorldInfo(); }
    btDbvtBroadphase& Broadphase() { return broadphase; }

    const btVector3& Gravity() const { return gravity; }
    /// Of the world and of cloth; bodies that use gravity take it when their settings are applied.
    void SetGravity(const btVector3& value);

    /// Adds a collider that no body owns. A static gets a broadphase entry but stays out of the world's
    /// object list, which Bullet walks several times every step: idle statics cost nothing per step.
    /// Whoever moves one updates its bounds (UpdateBounds).
    void AddStatic(btCollisionObject& object);
    void RemoveStatic(btCollisionObject& object);
    /// Statics in the broadphase.
    int StaticCount() const { return staticCount; }
    /// Brings an object's broadphase bounds up to its current shape and frame.
    void UpdateBounds(btCollisionObject& object) { world.updateSingleAabb(&object); }
    /// Stamps the order in which objects entered the world (kept in user index 2), which queries report in.
    void StampOrder(btCollisionObject& object) { object.setUserIndex2(nextOrder++); }

    /// One step of exactly `seconds`: no sub-steps, no interpolation.
    void Step(float seconds) { world.stepSimulation(seconds, 0, seconds); }

private:
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btVector3 gravity{0, -9.81f, 0};
    int staticCount = 0;
    int nextOrder = 0;
};

}  // namespace platform::detail
