#include "game/character/IKControl.h"

#include <cmath>

#include "game/character/IKHandleUI.h"
#include "platform/ik/FabrikSolver.h"
#include "platform/ik/LookAt.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

namespace game {

using platform::Node;
using platform::vec3;

namespace {

// The floor test: a sphere cast down from 1 above the point, over 1.1, lifts the point to 0.15 above
// what it hits, so a point from 0.95 below a flat floor's top to 0.15 above it ends 0.15 above it.
constexpr float kFloorProbeHeight = 1.0f;
constexpr float kFloorProbeRadius = 0.05f;
constexpr float kFloorProbeDistance = 1.1f;
constexpr float kFloorClearance = 0.15f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

IKControl::FloorRay IKControl::floorRay;
platform::RaycastHit IKControl::floorHit;

void IKControl::OnCreate() {
    if (root) {
        children.clear();
        GetNode().GetComponentsInChildren<IKControl>(children);
    }
    cachedTransform = &GetNode();
    ikSolver = GetComponent<platform::FabrikSolver>();
    ikLook = GetComponent<platform::LookAt>();
    if (handle) {
        handleStartPosition = handle->LocalPosition();
        handleUI = handle->GetComponentInChildren<IKHandleUI>();
    }
    if (!center) {
        startAngles = cachedTransform->LocalEulerAngles();
        if (startAngles.z > 180) startAngles.z = std::fmod(startAngles.z, 180.0f) - 180.0f;
        anchorPosition = cachedTransform->Position();
    } else {
        startPosition = cachedTransform->LocalPosition();
        if (floorMask == 0) {
            floorMask = platform::Layers::GetMask({"Ground"});
            floorRay = FloorRay{};
            floorHit = platform::RaycastHit{};
        }
    }
}

void IKControl::Start() {
    if (handleUI) handleUI->Bind(*this);
    UpdateChildren();
}

void IKControl::UpdateChildren() {
    if (!handleUI) return;
    for (IKControl* child : children)
        if (child && child != this && child->handleUI) handleUI->AddFollower(*child->handleUI);
    for (IKControl* fixed : fixLookIkControlList) {
        if (!fixed) continue;
        handleUI->onPress += [fixed] {
            if (fixed->ikLook) fixed->ikLook->SetEnabled(false);
        };
        handleUI->onRelease += [fixed] {
            if (!fixed->ikLook) return;
            fixed->ikLook->SetEnabled(true);
            Node* point = fixed->GetHandleAnchor();
            if (fixed->ikLook->target && point) fixed->ikLook->target->SetPosition(point->Position());
        };
    }
    if (stopIkLookInMove) {
        handleUI->onPress += [this] { StopLook(); };
        handleUI->onRelease += [this] { ResumeLook(); };
    }
}

void IKControl::StopLook() {
    if (ikLook) ikLook->SetEnabled(false);
}

void IKControl::ResumeLook() {
    if (!ikLook) return;
    ikLook->SetEnabled(true);
    if (ikLook->target && ikLookPoint) ikLook->target->SetPosition(ikLookPoint->Position());
}

void IKControl::Init() {
    if (!use) return;
    if (handle) handle->SetLocalPosition(handleStartPosition);
    if (!center) {
        cachedTransform->SetLocalEulerAngles(startAngles);
    } else {
        cachedTransform->SetLocalPosition(startPosition);
        if (ikSolver) {
            ikSolver->SetEnabled(true);
            ikSolver->SolveNow();
        }
    }
}

void IKControl::SetSolverEnabled(bool enabled) {
    if (ikSolver) ikSolver->SetEnabled(enabled);
}

void IKControl::SetHandleVisible(bool visible) {
    if (handleUI) handleUI->GetNode().SetActive(visible);
}

bool IKControl::LiftAboveFloor(vec3& point) {
    floorRay.origin = point + vec3(0, kFloorProbeHeight, 0);
    if (!platform::Physics::SphereCast(GetScene(), floorRay.origin, kFloorProbeRadius, floorRay.direction,
                                       floorHit, kFloorProbeDistance, floorMask))
        return false;
    point = floorHit.point + vec3(0, kFloorClearance, 0);
    return true;
}

void IKControl::MoveHandle(vec3& target, vec3& offset) {
    if (!handle) return;
    float depth = handle->Position().z;
    target.z = depth;
    if (center) anchorPosition = center->Position() + centerOffset;
    vec3 d = target - anchorPosition;
    d.z = 0;
    float length = glm::length(d);
    vec3 direction = platform::Normalize(d);
    if (length > maxLength) {
        target.x = anchorPosition.x + direction.x * maxLength;
        target.y = anchorPosition.y + direction.y * maxLength;
    }
    // Measured before the clamp above, so when minLength exceeds maxLength this one decides.
    if (length < minLength) {
        target.x = anchorPosition.x + direction.x * minLength;
        target.y = anchorPosition.y + direction.y * minLength;
    }
    if (offset != platform::kVec3Zero) {
        vec3 lifted = target;
        if (LiftAboveFloor(lifted)) {
            offset += lifted - target;
            target = lifted;
        }
    }
    handle->SetPosition(target);
}

Node* IKControl::GetHandleAnchor() const {
    return handlePoint ? handlePoint : cachedTransform;
}

Node* IKControl::GetPole() const {
    return ikSolver ? ikSolver->pole : nullptr;
}

void IKControl::KeepHandleAboveFloor() {
    vec3 point = handle->Position();
    if (!LiftAboveFloor(point)) return;
    handle->SetPosition(point);
    if (handleUI) handleUI->SnapToHandle();
    if (ikSolver) ikSolver->SolveNow();
}

void IKControl::UpdatePole() {
    Node* pole = GetPole();
    if (!pole || !center) return;
    vec3 pivot = center->Position();
    centerToNode = cachedTransform->Position() - pivot;
    nodeAngle = std::atan2(centerToNode.y, centerToNode.x) * kDegreesPerRadian;
    poleRotation = platform::AngleAxis(nodeAngle + AdditionalPoleAngle, vec3(0, 0, 1));
    float theta = platform::EulerAngles(poleRotation).z * kRadiansPerDegree;
    float reach = glm::length(centerToNode);
    poleOffset = vec3(std::cos(theta) * reach, std::sin(theta) * reach, 0);
    pole->SetPosition(pivot + poleOffset);
}

void IKControl::LateUpdate() {
    if (!handle) return;
    KeepHandleAboveFloor();
    if (GetPole()) UpdatePole();
}

void IKControl::RetargetBones(const std::vector<Node*>& bones, BoneCache& cache) {
    for (Node** reference : {&center, &handle, &handlePoint, &ikLookPoint})
        if (*reference) RetargetBones(*reference, bones, cache);
}

void IKControl::RetargetBones(Node*& reference, const std::vector<Node*>& bones, BoneCache& cache) {
    if (!reference) return;
    const std::string& name = reference->Name();
    auto it = cache.find(name);
    if (it == cache.end()) {
        Node* found = nullptr;
        for (Node* bone : bones)
            if (bone && bone->Name() == name) {
                found = bone;
                break;
            }
        if (!found) return;
        it = cache.emplace(name, found).first;
    }
    reference = it->second;
}

}  // namespace game

REGISTER_COMPONENT(game::IKControl, Behaviour)
