// The world's record of one rigid body and its compound shape. Internal to platform/physics (brings
// Bullet in).
#pragma once

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/detail/ChildTreeCompound.h"
#include "platform/scene/Layers.h"

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform

namespace platform::detail {

struct BodyNative {
    Rigidbody* body = nullptr;
    std::unique_ptr<ChildTreeCompound> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<Collider*> colliders;              // compound child i is colliders[i]
    btTransform com = btTransform::getIdentity();  // body (centre of mass) frame in the node's frame
    btVector3 inertia{1, 1, 1};
    bool shapeDirty = true;
    bool inWorld = false;
    bool kinematicInWorld = false;  // mode the Bullet body is set up for
    bool written = false;           // writtenPosition/Rotation hold the pose last written to the node
    bool boundsStale = false;       // moved by a step since its broadphase bounds were last set
    bool kept = false;              // disabled: out of the world, at rest, its objects kept for re-enabling
    vec3 writtenPosition{0};
    quat writtenRotation = kQuatIdentity;
    float dampingStep = -1;  // step length the damping factors were computed for
    // The layers of the compound's colliders, read when the scene's layer version was layersVersion:
    // a query whose mask meets none of them neither poses the body nor walks its children.
    LayerMask layers = 0;
    unsigned layersVersion = 0;
    // What each child of a kinematic compound was last posed from: its node's world version (which moves
    // with the body's node too, an ancestor or the node itself) and its centre. Children whose inputs are
    // unchanged keep their transform.
    struct ChildInputs {
        unsigned nodeVersion = 0;
        vec3 center{0};
    };
    std::vector<ChildInputs> childInputs;
    // A kinematic body's pose (node frame times centre of mass) and its inverse, worked out when its node
    // had world version followedVersion (0: not yet, or the centre of mass changed since).
    unsigned followedVersion = 0;
    btTransform followedPose = btTransform::getIdentity();
    btTransform toBody = btTransform::getIdentity();
    btQuaternion toBodyRotation = btQuaternion::getIdentity();
};

}  // namespace platform::detail
