/*
 * Moves one handle within its distance limits, lifts it off the floor and places the solver's
 * pole. Init finds the solver and records the start state, so it has to run before LateStep, which
 * returns at once without a solver. Move refreshes centerPos, the point its limits are measured
 * from.
 */
#include "game/character/ActorControlSet.h"

#include "platform/ik/FabrikSolver.h"
#include "platform/ik/LookAt.h"
#include "platform/scene/Node.h"

namespace game {

using platform::vec3;

void ActorControlSet::Init() {
    if (Handle) initHandlePos = Handle->LocalPosition();
    PartIK = Part ? Part->GetComponent<platform::FabrikSolver>() : nullptr;
    PartIKLook = Part ? Part->GetComponent<platform::LookAt>() : nullptr;
    if (Self) {
        if (Part) initAngle = StartAngles(*Part);
        return;
    }
    if (Part) initPartPos = Part->LocalPosition();
    if (!Center && Handle) centerPos = Handle->Position();
    if (groundMask == 0) {
        groundMask = platform::Layers::GetMask({"Ground"});
        ray = FloorRay{};
        hitInfo = platform::RaycastHit{};
    }
}

void ActorControlSet::LateStep(platform::Scene& scene) {
    if (!PartIK) return;
    if (Handle) {
        vec3 point = Handle->Position();
        if (LiftAboveFloor(scene, groundMask, ray, hitInfo, point)) {
            Handle->SetPosition(point);
            PartIK->SolveNow();
        }
    }
    if (PartIK->pole && Center && Part) {
        PolePlacement placed = PlacePole(*PartIK->pole, *Center, *Part, AdditionalPoleAngle);
        toPart = placed.centerToNode;
        PartAngle = placed.nodeAngle;
        poleAngle = placed.poleRotation;
        poleLocalPos = placed.poleOffset;
    }
}

// A zero displacement still refreshes the anchor and enforces the limits, which
// ActorHandleUI::Bind relies on.
vec3 ActorControlSet::Move(vec3 displacement) {
    if (!Handle) return vec3(0);
    float depth = Handle->Position().z;
    Handle->SetPosition(Handle->Position() + displacement);
    vec3 result = Handle->Position();
    if (Center) centerPos = Center->Position();
    vec3 v = result - centerPos;
    v.z = 0;
    float length = glm::length(v);
    vec3 direction = platform::Normalize(v);
    auto onRing = [&](float radius) { return vec3(centerPos.x + direction.x * radius, centerPos.y + direction.y * radius, depth); };
    // With the anchor at (0, 0), MaxLength 0.5 and the handle moved to (0.6, 0.8), the length is 1
    // and the handle is pulled back to (0.3, 0.4), at the depth it had before the move.
    if (length > MaxLength) {
        result = onRing(MaxLength);
        Handle->SetPosition(result);
    }
    // The same v as above: when MinLength exceeds MaxLength this one decides.
    if (length < MinLength) {
        result = onRing(MinLength);
        Handle->SetPosition(result);
    }
    // Only the returned grip point changes here, not the handle: MaxLength 0.5 and Ratio 1.5 put
    // the grip 0.75 from the anchor.
    if (Ratio != 1) result = onRing(MaxLength * Ratio);
    return result;
}

}  // namespace game
