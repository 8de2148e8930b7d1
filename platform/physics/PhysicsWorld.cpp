// The world's units: Bullet world setup (detail/BulletWorld), who owns which collider and the statics
// (detail/ColliderOwnership), bodies' compounds (detail/BodyCompounds), cloth (detail/ClothBodies) and
// queries through the broadphase (detail/BroadphaseQueries over QueryGeometry). This file ties them to
// the components' hooks.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Cloth.h"
#include "platform/physics/PhysicsAllocator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BodyCompounds.h"
#include "platform/physics/detail/BroadphaseQueries.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/ClothBodies.h"
#include "platform/physics/detail/ColliderOwnership.h"
#include "platform/physics/detail/ColliderShapes.h"
#include "platform/physics/detail/PhysicsAccess.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {

using detail::BodyNative;
using detail::ColliderShapes;
using detail::PhysicsAccess;
using detail::ToBt;
using detail::ToVec;

namespace {
// The limit in world units that SphereCast puts on a cast's length. Infinity passes the argument
// check there, and this bound then replaces it.
constexpr float kMaxCastDistance = 1e7f;
}

// Members in the order they depend on each other; destroyed in reverse (cloths, then bodies and colliders,
// then the Bullet world).
struct PhysicsWorld::Impl {
    detail::BulletWorld bullet;
    detail::BodyCompounds compounds{bullet};
    detail::ColliderOwnership ownership;
    detail::ClothBodies cloths;
    detail::BroadphaseQueries queries{bullet};
    // Grows only at the end of a FixedStep that really ran; a refused step length leaves it alone.
    long long steps = 0;

    explicit Impl(PhysicsWorld& world) : ownership(world, bullet, compounds), cloths(world, bullet) {}
};

PhysicsWorld::PhysicsWorld(Scene&) {
    PhysicsAllocator::Install();  // before the world's first allocation
    // Made in the body and not in the initialiser list, because Impl's members set up the Bullet
    // world and Install has to come before that.
    impl = std::make_unique<Impl>(*this);
}
// Defaulted here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares that type.
PhysicsWorld::~PhysicsWorld() = default;

// Looks before it adds, so repeated calls for a scene share one world. The scene holds the
// unique_ptr; callers get a plain reference and must not keep it beyond the scene.
PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (PhysicsWorld* w = scene.GetSystem<PhysicsWorld>()) return *w;
    return scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    return scene.GetSystem<PhysicsWorld>();
}

vec3 PhysicsWorld::Gravity() const {
    return ToVec(impl->bullet.Gravity());
}

void PhysicsWorld::SetGravity(vec3 value) {
    impl->bullet.SetGravity(ToBt(value));
    // A Bullet rigid body carries a gravity of its own, so the new value is handed to each body
    // that uses gravity. Bodies without a rigid object yet are passed over.
    for (BodyNative* b : impl->ownership.Bodies())
        if (b->rigid && b->body->UseGravity()) b->rigid->setGravity(impl->bullet.Gravity());
}

// The order matters: ownership and poses are synced first, damping and cloth pins are set for this
// step's length, Bullet steps, and only then are pinned cloth points snapped and body poses
// written back. Writing back earlier would give the nodes the poses of the step before.
void PhysicsWorld::FixedStep(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(seconds > 0)) return;
    impl->ownership.Sync(false);
    // Runs before each step because it takes the step length; kinematic bodies are left out.
    for (BodyNative* b : impl->ownership.Bodies())
        if (!b->body->IsKinematic()) impl->compounds.UpdateDamping(*b, seconds);
    impl->cloths.Pin(seconds);
    impl->bullet.Step(seconds);
    impl->cloths.SnapPinned();
    for (BodyNative* b : impl->ownership.Bodies()) impl->compounds.WriteBack(*b);
    ++impl->steps;
}

// Only sets a mark, so moving many nodes in a row does not work out the owners each time.
// ColliderOwner and BodyModeChanged resolve them at once when they need the answer.
void PhysicsWorld::ParentChanged(Node& node) {
    // A move can hand colliders anywhere below the node to another body, or to none; a subtree without
    // colliders (UI, pooled props) changes no owner.
    if (node.GetComponentInChildren<Collider>(true)) impl->ownership.MarkTopologyDirty();
}

void PhysicsWorld::NodeMoved(Node& node) {
    impl->ownership.NodeMoved(node);
}

void PhysicsWorld::SyncTransforms() {
    impl->ownership.Sync(true);
}

// Statics are counted apart from Bullet's own object list, so both numbers are added.
int PhysicsWorld::ObjectCount() const {
    return impl->bullet.World().getNumCollisionObjects() + impl->bullet.StaticCount();
}
long long PhysicsWorld::StepCount() const {
    return impl->steps;
}
long long PhysicsWorld::BodySyncCount() const {
    return impl->ownership.BodySyncs();
}
int PhysicsWorld::ClothCollisionCells() const {
    return impl->cloths.CollisionCells();
}

// --- queries -----------------------------------------------------------------------------------------------

int PhysicsWorld::OverlapBox(vec3 center, vec3 halfExtents, quat orientation, std::span<Collider*> results,
                             LayerMask mask) {
    // Tested before the sync, so a query that cannot report anything costs no scene update.
    if (mask == 0 || results.empty()) return 0;
    impl->ownership.Sync(true, mask);
    // The sign of a half extent does not matter: -2 counts as 2. The lower bound comes after abs,
    // so an extent of 0 is raised to kMinDimension and the box is not flat.
    vec3 half = glm::max(glm::abs(halfExtents), vec3(ColliderShapes::kMinDimension));
    // Normalised because the box axes taken from the rotation have to be orthonormal for the
    // geometry tests.
    return impl->queries.OverlapBox(center, half, glm::normalize(orientation), results, mask);
}

int PhysicsWorld::OverlapSphere(vec3 center, float radius, std::span<Collider*> results, LayerMask mask) {
    if (mask == 0 || results.empty() || !(radius > 0)) return 0;
    impl->ownership.Sync(true, mask);
    return impl->queries.OverlapSphere(center, radius, results, mask);
}

bool PhysicsWorld::SphereCast(vec3 origin, float radius, vec3 direction, RaycastHit& hit, float maxDistance,
                              LayerMask mask) {
    // Cleared before any early return, so a miss or a refused argument never leaves an older hit
    // in the caller's struct.
    hit = RaycastHit{};
    vec3 dir = Normalize(direction);
    // Radius 0 and distance 0 are both accepted: the first casts a plain ray, the second can only
    // report what is touched at the start. The negated comparisons also refuse NaN.
    if (mask == 0 || dir == vec3(0) || !(radius >= 0) || !(maxDistance >= 0)) return false;
    // An endless cast reaches far but stays finite, so its bounds hold no infinities.
    maxDistance = std::min(maxDistance, kMaxCastDistance);
    impl->ownership.Sync(true, mask);
    return impl->queries.SphereCast(origin, radius, dir, maxDistance, mask, hit);
}

// --- component hooks ------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    impl->ownership.AddCollider(collider);
}

void PhysicsWorld::KeepCollider(Collider& collider) {
    impl->ownership.KeepCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    impl->ownership.RemoveCollider(collider);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    impl->ownership.ColliderChanged(collider);
}

// Resolves pending ownership changes first, so the answer is right straight after a reparenting.
// Null means either a static collider or one without a native record.
Rigidbody* PhysicsWorld::ColliderOwner(const Collider& collider) {
    impl->ownership.ResolveOwners();
    detail::ColliderNative* c = PhysicsAccess::Native(collider);
    return c ? c->owner : nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    impl->ownership.AddBody(body);
}

void PhysicsWorld::KeepBody(Rigidbody& body) {
    impl->ownership.KeepBody(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    impl->ownership.RemoveBody(body);
}

void PhysicsWorld::BodyModeChanged(Rigidbody& body) {
    BodyNative* b = PhysicsAccess::Native(body);
    if (!b) return;
    // At once, so that forces added right after a switch to dynamic act on the dynamic body.
    impl->ownership.ResolveOwners();
    // The rebuild is skipped only when the shape is up to date, a rigid object exists and the body
    // is now kinematic. A switch to dynamic always rebuilds.
    if (b->shapeDirty || !b->rigid || !body.IsKinematic())
        impl->compounds.Rebuild(*b);  // fresh centre of mass
    // Needed on both paths, and after the rebuild, since that may replace what is being placed.
    impl->compounds.RestartAtNode(*b);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
    BodyNative* b = PhysicsAccess::Native(body);
    if (!b) return;
    // kinematicInWorld is the mode the world last acted on. When it differs from the component's,
    // the mode change does the whole job and the lighter path below is not taken.
    if (body.IsKinematic() != b->kinematicInWorld) return BodyModeChanged(body);
    // Mass changes move the share of each collider: rebuild; the rest is settings.
    b->shapeDirty = true;
    // The other settings reach an existing rigid object at once, while the dirty mark leaves the
    // shape for a later rebuild.
    if (b->rigid) impl->compounds.ApplySettings(*b);
}

void PhysicsWorld::AddCloth(Cloth& cloth) {
    impl->cloths.Add(cloth);
}

void PhysicsWorld::RemoveCloth(Cloth& cloth) {
    impl->cloths.Remove(cloth);
}

// --- body operations --------------------------------------------------------------------------------------

vec3 PhysicsWorld::BodyVelocity(const Rigidbody& body) const {
    BodyNative* b = PhysicsAccess::Native(body);
    return b && b->rigid ? ToVec(b->rigid->getLinearVelocity()) : vec3(0);
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, vec3 value) {
    BodyNative* b = PhysicsAccess::Native(body);
    if (body.IsKinematic() || !b) return;
    // Goes through Ready instead of reading b->rigid, which may still be null for a body that has
    // not been built.
    btRigidBody& r = *impl->ownership.Ready(*b).rigid;
    // Bullet applies the linear factor to forces but not to a velocity set directly, so it is
    // multiplied in here. With factor (1, 0, 1), a velocity of (3, 4, 5) becomes (3, 0, 5) and the
    // locked axis stays still.
    r.setLinearVelocity(ToBt(value) * r.getLinearFactor());
    // Setting a velocity does not wake a sleeping body in Bullet; without this the body would stay
    // where it is.
    r.activate(true);
}

vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& body) const {
    BodyNative* b = PhysicsAccess::Native(body);
    return b && b->rigid ? ToVec(b->rigid->getAngularVelocity()) : vec3(0);
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& body, vec3 radiansPerSecond) {
    BodyNative* b = PhysicsAccess::Native(body);
    if (body.IsKinematic() || !b) return;
    btRigidBody& r = *impl->ownership.Ready(*b).rigid;
    // The angular factor is applied by hand for the same reason as the linear one in
    // SetBodyVelocity.
    r.setAngularVelocity(ToBt(radiansPerSecond) * r.getAngularFactor());
    r.activate(true);
}

vec3 PhysicsWorld::BodyCenterOfMass(const Rigidbody& body) {
    BodyNative* b = PhysicsAccess::Native(body);
    if (!b) return body.GetNode().Position();
    impl->ownership.Ready(*b);
    // Derived from the node's present pose, not from the rigid object's, so a node moved since the
    // last step already counts.
    return ToVec((detail::NodeFrame(body.GetNode()) * b->com).getOrigin());
}

void PhysicsWorld::AddBodyForce(Rigidbody& body, vec3 force, const vec3* worldPoint, ForceMode mode) {
    BodyNative* b = PhysicsAccess::Native(body);
    if (body.IsKinematic() || !b) return;
    btRigidBody& r = *impl->ownership.Ready(*b).rigid;
    btVector3 f = ToBt(force);
    // The lower bound keeps a massless body from turning every acceleration into a zero force.
    btScalar mass = std::max(body.Mass(), 1e-7f);
    // Bullet divides by mass, so these two modes multiply by it first: acceleration 3 on mass 2
    // becomes force 6, which Bullet turns back into 3.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
    bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (worldPoint) {
        // Bullet wants the offset from the centre of mass along world axes. That offset is what
        // produces the torque; the central calls below produce none.
        btVector3 rel = ToBt(*worldPoint) - r.getCenterOfMassPosition();
        // An impulse changes the velocity now, while a force is gathered and takes effect in the
        // next step.
        instant ? r.applyImpulse(f, rel) : r.applyForce(f, rel);
    } else {
        instant ? r.applyCentralImpulse(f) : r.applyCentralForce(f);
    }
    r.activate(true);
}

bool PhysicsWorld::ClosestPointOnBody(Rigidbody& body, vec3 point, vec3& closest) {
    BodyNative* b = PhysicsAccess::Native(body);
    if (!b) return false;
    impl->ownership.Ready(*b);
    // A kinematic body is first brought to its node, so the answer does not lag behind a move made
    // since the last step.
    if (body.IsKinematic()) impl->compounds.FollowNode(*b, true);
    return impl->compounds.ClosestPoint(*b, point, closest);
}

// Kinematic bodies and bodies without a rigid object report awake.
bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
    BodyNative* b = PhysicsAccess::Native(body);
    if (!b || !b->rigid || body.IsKinematic()) return false;
    return !b->rigid->isActive();
}

void PhysicsWorld::WakeBody(Rigidbody& body) {
    BodyNative* b = PhysicsAccess::Native(body);
    if (b && b->rigid) b->rigid->activate(true);
}

void PhysicsWorld::ColliderBounds(const Collider& collider, vec3& min, vec3& max) const {
    min = max = vec3(0);
    const detail::ColliderNative* c = PhysicsAccess::Native(collider);
    if (!c || !c->shape) return;
    btTransform frame = detail::ColliderFrame(collider);
    // For an owned collider the frame is worked out again through its body's compound, so the
    // bounds fit where the body holds it. Without a body record the collider's own frame stands.
    if (c->owner)
        if (const BodyNative* b = PhysicsAccess::Native(*c->owner))
            impl->compounds.ChildFrame(*b, collider, frame);
    btVector3 lo, hi;
    c->shape->getAabb(frame, lo, hi);
    min = ToVec(lo);
    max = ToVec(hi);
}

// --- cloth data ------------------------------------------------------------------------------------------

int PhysicsWorld::ClothVertexCount(const Cloth& cloth) const {
    const detail::ClothNative* c = PhysicsAccess::Native(cloth);
    return c && c->soft ? c->soft->m_nodes.size() : 0;
}

vec3 PhysicsWorld::ClothVertex(const Cloth& cloth, int index) const {
    // The count is 0 without a native record or soft body, so this check also guards the pointers
    // followed in the next line.
    if (index < 0 || index >= ClothVertexCount(cloth)) return vec3(0);
    return ToVec(PhysicsAccess::Native(cloth)->soft->m_nodes[index].m_x);
}

vec3 PhysicsWorld::ClothRestVertex(const Cloth& cloth, int index) const {
    const detail::ClothNative* c = PhysicsAccess::Native(cloth);
    // Checked against the rest list's own size, since that list is read without needing a soft
    // body.
    if (!c || index < 0 || index >= int(c->rest.size())) return vec3(0);
    return c->rest[index];
}

}  // namespace platform
