#include "platform/physics/detail/BodyCompounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/QueryGeometry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/ColliderShapes.h"
#include "platform/physics/detail/PhysicsAccess.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform::detail {
namespace {

void ReadLayers(BodyNative& b) {
    b.layers = 0;
    for (const Collider* c : b.colliders) b.layers |= LayerMask(1) << c->GetNode().Layer();
    b.layersVersion = b.body->GetNode().GetScene().LayerVersion();
}

}  // namespace

void BodyCompounds::AddToWorld(BodyNative& b) {
    if (b.inWorld) return;
    bullet.World().addRigidBody(b.rigid.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    bullet.StampOrder(*b.rigid);
    b.boundsStale = false;  // the new broadphase entry has the body's current bounds
    // addRigidBody resets gravity from the world unless told not to; settings win.
    ApplySettings(b);
    b.inWorld = true;
}

void BodyCompounds::RemoveFromWorld(BodyNative& b) {
    if (b.inWorld) bullet.World().removeRigidBody(b.rigid.get());
    b.inWorld = false;
}

void BodyCompounds::MarkDirty(BodyNative& b) {
    RemoveFromWorld(b);
    b.shapeDirty = true;
}

void BodyCompounds::ApplySettings(BodyNative& b) {
    const Rigidbody& rb = *b.body;
    btRigidBody& r = *b.rigid;
    bool kinematic = rb.IsKinematic();
    if (kinematic) {
        r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.setMassProps(0, btVector3(0, 0, 0));
        r.setActivationState(DISABLE_DEACTIVATION);
    } else {
        r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        r.setMassProps(std::max(rb.Mass(), 1e-7f), b.inertia);
        if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
    }
    r.updateInertiaTensor();
    if (rb.UseGravity()) {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(bullet.Gravity());
    } else {
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
    r.setLinearFactor(ToBt(rb.LinearFactor()));
    r.setAngularFactor(ToBt(rb.AngularFactor()));
    // The implicit gyroscopic term turns a body whose principal axes lie off the world's axes about
    // every axis, past the angular factor; a body held to some axes goes without it.
    if (rb.AngularFactor() == vec3(1))
        r.setFlags(r.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else
        r.setFlags(r.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    b.kinematicInWorld = kinematic;
    b.dampingStep = -1;
}

void BodyCompounds::Rebuild(BodyNative& b) {
    RemoveFromWorld(b);
    Node& node = b.body->GetNode();
    b.colliders.clear();
    found.clear();
    node.GetComponentsInChildren<Collider>(found);
    for (Collider* c : found)
        if (ColliderNative* native = PhysicsAccess::Native(*c); native && native->owner == b.body)
            b.colliders.push_back(c);

    btTransform toNode = NodeFrame(node).inverse();
    btCompoundShape local(true, int(b.colliders.size()));
    masses.clear();
    float totalVolume = 0;
    for (Collider* c : b.colliders) {
        ColliderNative& native = *PhysicsAccess::Native(*c);
        ColliderShapes::Ensure(native);
        local.addChildShape(toNode * ColliderFrame(*c), native.shape.get());
        float v = ColliderShapes::Volume(c->Shape(), native.dims);
        masses.push_back(v);
        totalVolume += v;
    }
    float mass = std::max(b.body->Mass(), 1e-7f);
    for (btScalar& m : masses) m = totalVolume > 0 ? mass * m / totalVolume : mass / btScalar(masses.size());

    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(mass * 0.1f, mass * 0.1f, mass * 0.1f);  // a body without colliders
    if (!b.colliders.empty()) {
        local.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        if (b.body->AngularFactor() != vec3(1)) {
            // A body held to some axes turns about the world's axes. Principal axes tilted off them
            // would pass a push about a held axis (a foot's contact off the plane) into a turn about a
            // free one; the tensor is taken about axes along the node's instead, its diagonal kept.
            btMatrix3x3 axes = principal.getBasis();
            btMatrix3x3 tensor = axes.scaled(inertia) * axes.transpose();
            inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
            principal.setBasis(btMatrix3x3::getIdentity());
        }
        inertia.setMax(btVector3(1e-9f, 1e-9f, 1e-9f));
    }
    auto compound = std::make_unique<ChildTreeCompound>(true, int(b.colliders.size()));
    btTransform fromPrincipal = principal.inverse();
    for (int i = 0; i < int(b.colliders.size()); ++i)
        compound->addChildShape(fromPrincipal * local.getChildTransform(i), local.getChildShape(i));

    b.com = principal;
    b.inertia = inertia;
    b.childInputs.assign(b.colliders.size(), {});  // versions start at 1: the next pose sets every child
    b.followedVersion = 0;
    ReadLayers(b);
    btTransform pose = NodeFrame(node) * b.com;
    if (!b.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        info.m_startWorldTransform = pose;
        b.rigid = std::make_unique<btRigidBody>(info);
        b.rigid->setUserPointer(b.body);
        b.rigid->setUserIndex(kBodyKind);
    } else {
        b.rigid->setCollisionShape(compound.get());
        b.rigid->setWorldTransform(pose);
    }
    b.rigid->setInterpolationWorldTransform(pose);
    b.compound = std::move(compound);
    b.shapeDirty = false;
    b.written = false;
    AddToWorld(b);
    b.rigid->activate(true);
}

LayerMask BodyCompounds::Layers(BodyNative& b) const {
    if (b.layersVersion != b.body->GetNode().GetScene().LayerVersion()) ReadLayers(b);
    return b.layers;
}

void BodyCompounds::RestartAtNode(BodyNative& b) {
    btRigidBody& r = *b.rigid;
    RemoveFromWorld(b);
    btTransform pose = NodeFrame(b.body->GetNode()) * b.com;
    r.setWorldTransform(pose);
    r.setInterpolationWorldTransform(pose);
    Stop(b);
    AddToWorld(b);  // re-added so the broadphase pairs follow the new mode
    b.written = false;
    if (!b.body->IsKinematic()) {
        r.forceActivationState(ACTIVE_TAG);
        r.activate(true);
    }
}

void BodyCompounds::Stop(BodyNative& b) {
    btRigidBody& r = *b.rigid;
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    r.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    r.clearForces();
}

void BodyCompounds::FollowNode(BodyNative& b, bool forQuery) {
    Node& node = b.body->GetNode();
    // The body's own frame is worked out again only when its node moved (limbs move far more often).
    unsigned nodeVersion = node.WorldVersion();
    bool nodeMoved = nodeVersion != b.followedVersion;
    if (nodeMoved) {
        b.followedVersion = nodeVersion;
        b.followedPose = NodeFrame(node) * b.com;
        b.toBody = b.followedPose.inverse();
        // Rotations compose as quaternions: one matrix per child instead of a matrix product.
        b.toBodyRotation = b.toBody.getRotation();
    }
    bool moved = false;
    for (int i = 0; i < int(b.colliders.size()); ++i) {
        const Collider& collider = *b.colliders[i];
        const Node& bone = collider.GetNode();
        BodyNative::ChildInputs& last = b.childInputs[i];
        unsigned version = bone.WorldVersion();
        if (version == last.nodeVersion && collider.Center() == last.center) continue;
        last.nodeVersion = version;
        last.center = collider.Center();
        btTransform child(b.toBodyRotation * ToBt(bone.Rotation()),
                          b.toBody(ToBt(bone.TransformPoint(collider.Center()))));
        if (!SameTransform(child, b.compound->getChildTransform(i))) {
            b.compound->updateChildTransform(i, child, false);
            moved = true;
        }
    }
    if (moved) b.compound->RefitBounds();
    if (!moved && !nodeMoved) return;
    const btTransform& pose = b.followedPose;
    if (moved || !SameTransform(pose, b.rigid->getWorldTransform())) {
        // A teleport, not a sweep: the body gets no velocity from the move, so putting a character
        // back at its start never launches what happens to touch it there; overlaps are pushed apart.
        b.rigid->setWorldTransform(pose);
        b.rigid->setInterpolationWorldTransform(pose);
        if (forQuery) bullet.UpdateBounds(*b.rigid);
    }
}

void BodyCompounds::TeleportIfMoved(BodyNative& b) {
    Node& node = b.body->GetNode();
    if (b.written && node.Position() == b.writtenPosition && node.Rotation() == b.writtenRotation) return;
    btTransform pose = NodeFrame(node) * b.com;
    if (b.written || !SameTransform(pose, b.rigid->getWorldTransform())) {
        b.rigid->setWorldTransform(pose);
        b.rigid->setInterpolationWorldTransform(pose);
        bullet.UpdateBounds(*b.rigid);
        b.rigid->activate(true);
    }
    b.written = true;
    b.writtenPosition = node.Position();
    b.writtenRotation = node.Rotation();
}

void BodyCompounds::UpdateDamping(BodyNative& b, float step) {
    if (b.dampingStep == step) return;
    b.dampingStep = step;
    // Bullet scales velocity by (1 - d)^step; the engine's drag divides it by (1 + drag * step).
    auto convert = [step](float drag) {
        if (drag <= 0) return btScalar(0);
        return btScalar(std::clamp(1.0 - std::pow(1.0 + double(drag) * step, -1.0 / step), 0.0, 1.0));
    };
    b.rigid->setDamping(convert(b.body->Drag()), convert(b.body->AngularDrag()));
}

void BodyCompounds::WriteBack(BodyNative& b) {
    if (b.body->IsKinematic() || !b.inWorld || !b.rigid->isActive()) return;
    btTransform nodePose = b.rigid->getWorldTransform() * b.com.inverse();
    Node& node = b.body->GetNode();
    node.SetPositionAndRotation(ToVec(nodePose.getOrigin()), glm::normalize(ToQuat(nodePose.getRotation())));
    b.written = true;
    b.writtenPosition = node.Position();
    b.writtenRotation = node.Rotation();
    b.boundsStale = true;
}

void BodyCompounds::RefreshBounds(BodyNative& b, bool forQuery) {
    if (!b.boundsStale) return;
    // A body put to sleep is left out of the step's pass.
    if (forQuery || !b.rigid->isActive()) bullet.UpdateBounds(*b.rigid);
    b.boundsStale = false;
}

bool BodyCompounds::ClosestPoint(const BodyNative& b, vec3 point, vec3& closest) const {
    bool found = false;
    float best = 0;
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
        QueryShape shape;
        if (!ColliderShapes::ToQueryShape(b.compound->getChildShape(i),
                                          b.rigid->getWorldTransform() * b.compound->getChildTransform(i),
                                          shape))
            continue;
        vec3 q = QueryGeometry::ClosestPoint(shape, point);
        float d = glm::dot(q - point, q - point);
        if (!found || d < best) {
            found = true;
            best = d;
            closest = q;
        }
    }
    return found;
}

bool BodyCompounds::ChildFrame(const BodyNative& b, const Collider& collider, btTransform& frame) const {
    if (!b.rigid || b.shapeDirty) return false;
    auto it = std::find(b.colliders.begin(), b.colliders.end(), &collider);
    if (it == b.colliders.end()) return false;
    frame = b.rigid->getWorldTransform() * b.compound->getChildTransform(int(it - b.colliders.begin()));
    return true;
}

}  // namespace platform::detail
