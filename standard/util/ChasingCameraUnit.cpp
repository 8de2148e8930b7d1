/*
 * Drives a pivot, anchor and camera from stored settings. OnCreate finds the nodes and calls Init,
 * which copies the start settings over the live ones. LateUpdate writes the live settings to the
 * anchor and camera, then moves the pivot if there is a target.
 */
#include "standard/util/ChasingCameraUnit.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace standard {

using platform::vec3;

void ChasingCameraUnit::OnCreate() {
    trans = &GetNode();
    initPos = trans->Position();
    anchor = trans->Child(0);
    platform::Node* camNode = anchor ? anchor->Child(0) : nullptr;
    cam = camNode ? camNode->GetComponent<platform::Camera>() : nullptr;
    if (!cam)
        platform::LogWarning("ChasingCameraUnit: " + trans->Path() +
                             ": needs a child (the anchor) whose first child has a Camera");
    Init(initPos);
}

void ChasingCameraUnit::Init() {
    Init(initPos);
}

void ChasingCameraUnit::Init(vec3 position) {
    initPos = position;
    if (trans) trans->SetPosition(position);
    height = initHeight;
    offset = initOffset;
    length = initLength;
    angles = initAngles;
}

void ChasingCameraUnit::LateUpdate() {
    if (anchor) {
        anchor->SetLocalPosition(platform::kVec3Up * height);
        anchor->SetLocalRotation(platform::Euler(angles));
        // In the anchor's space: offset (1, 0, 0) and length 10 put the camera at (1, 0, -10), so
        // turning the anchor swings it around.
        if (cam) cam->GetNode().SetLocalPosition(offset + vec3(0, 0, -1) * length);
    }
    if (target) ChaseTarget(target->Position());
}

void ChasingCameraUnit::ChaseTarget(vec3 position) {
    if (!trans) return;
    // Starts from the present position so that an unchased axis keeps its value.
    newPos = trans->Position();
    if (chaseAxis.X) newPos.x = position.x;
    if (chaseAxis.Y) newPos.y = position.y;
    if (chaseAxis.Z) newPos.z = position.z;
    trans->SetPosition(newPos);
}

}  // namespace standard

REGISTER_COMPONENT(standard::ChasingCameraUnit, Behaviour)
