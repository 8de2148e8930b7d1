/*
 * Ties a rig node to a handle that poses it. MoveHandle keeps a dragged handle within reach of its
 * anchor; LateUpdate then tests it against the floor and places the solver's pole. Both steps
 * remember the positions they last worked from, so a rig at rest repeats neither. OnCreate records
 * the start placement that Init restores, and Start connects the grips' press and release events.
 */
#include "game/character/IKControl.h"

#include "game/character/IKHandleUI.h"
#include "game/character/LimbPlacement.h"
#include "platform/ik/FabrikSolver.h"
#include "platform/ik/LookAt.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

namespace game {

using platform::Node;
using platform::vec3;

// Static, so every control shares this ray and hit record.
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
    // Without a center the control restores its angles and measures reach from where the node
    // stood at creation. With one, it restores its local position, and MoveHandle recomputes the
    // anchor on each call.
    if (!center) {
        startAngles = StartAngles(*cachedTransform);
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

// Reads the handleUI of other controls, which their OnCreate must already have set. It adds
// listeners, so a second call would subscribe them again.
void IKControl::UpdateChildren() {
    if (!handleUI) return;
    // The collected list can hold this control itself, and a grip must not follow itself.
    for (IKControl* child : children)
        if (child && child != this && child->handleUI) handleUI->AddFollower(*child->handleUI);
    for (IKControl* fixed : fixLookIkControlList) {
        if (!fixed) continue;
        handleUI->onPress += [fixed] {
            if (fixed->ikLook) fixed->ikLook->SetEnabled(false);
        };
        // On release the look target moves to the control's current anchor, so the look resumes
        // from where the drag left it rather than turning back to its old target.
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

// The handle goes back first, because SolveNow bends the chain toward it. A control with use off
// keeps its current pose.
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
    return game::LiftAboveFloor(GetScene(), floorMask, floorRay, floorHit, point);
}

// Both arguments are updated for the caller: target becomes the position given to the handle, and
// offset grows by any lift off the floor.
void IKControl::MoveHandle(vec3& target, vec3& offset) {
    if (!handle) return;
    float depth = handle->Position().z;
    target.z = depth;
    if (center) anchorPosition = center->Position() + centerOffset;
    vec3 d = target - anchorPosition;
    // Reach is measured in the XY plane only; the handle keeps its own depth.
    d.z = 0;
    float length = glm::length(d);
    vec3 direction = platform::Normalize(d);
    // With the anchor at (0, 1), maxLength 0.5 and a target of (3, 5), the distance is 5 and the
    // direction (0.6, 0.8), so the target becomes (0.3, 1.4).
    if (length > maxLength) {
        target.x = anchorPosition.x + direction.x * maxLength;
        target.y = anchorPosition.y + direction.y * maxLength;
    }
    // Measured before the clamp above, so when minLength exceeds maxLength this one decides.
    if (length < minLength) {
        target.x = anchorPosition.x + direction.x * minLength;
        target.y = anchorPosition.y + direction.y * minLength;
    }
    // A zero offset skips the lift here; the next LateUpdate sees that the handle moved and tests
    // it then. The lift follows the clamps, so the floor takes precedence over the reach limits.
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

// Needs a handle, which LateUpdate checks first. After a lift the grip is snapped to the handle
// and the chain solved at once, so the pole is placed from the corrected bones.
void IKControl::KeepHandleAboveFloor() {
    vec3 point = handle->Position();
    if (LiftAboveFloor(point)) {
        handle->SetPosition(point);
        if (handleUI) handleUI->SnapToHandle();
        if (ikSolver) ikSolver->SolveNow();
    }
    floorTested = true;
    // Read back from the node rather than taken from point, since LateUpdate compares exactly and
    // a world position set through parent transforms can come back slightly rounded.
    floorTestedAt = handle->Position();
}

void IKControl::UpdatePole() {
    Node* pole = GetPole();
    if (!pole || !center) return;
    PolePlacement placed = PlacePole(*pole, *center, *cachedTransform, AdditionalPoleAngle);
    centerToNode = placed.centerToNode;
    nodeAngle = placed.nodeAngle;
    poleRotation = placed.poleRotation;
    poleOffset = placed.poleOffset;
    // Records every input of this placement and the pole's resulting position; LateUpdate places
    // again as soon as one of them differs.
    polePlaced = true;
    placedPole = pole;
    placedPivot = center->Position();
    placedFrom = cachedTransform->Position();
    placedAngle = AdditionalPoleAngle;
    placedPoleAt = pole->Position();
}

void IKControl::LateUpdate() {
    if (!handle) return;
    if (!floorTested || !(handle->Position() == floorTestedAt)) KeepHandleAboveFloor();
    Node* pole = GetPole();
    if (!pole) return;
    // Where all of it is as the last placement left it, placing again would only put the pole back.
    bool placedStill = polePlaced && pole == placedPole && center && center->Position() == placedPivot &&
                       cachedTransform->Position() == placedFrom && AdditionalPoleAngle == placedAngle &&
                       pole->Position() == placedPoleAt;
    // Without a center placedStill is false each time, and UpdatePole returns at its own check.
    if (!placedStill) UpdatePole();
}

void IKControl::RetargetBones(const std::vector<Node*>& bones, BoneCache& cache) {
    for (Node** reference : {&center, &handle, &handlePoint, &ikLookPoint})
        if (*reference) RetargetBones(*reference, bones, cache);
}

// Points the reference at the bone of the same name, the first in list order if several share it.
// A cached name is used without looking at bones, so a cache must serve one skeleton only. A name
// not found leaves the reference unchanged and is not cached.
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
