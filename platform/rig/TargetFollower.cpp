/*
 * Each placement records its inputs and result, and LateUpdate places again only when one of them
 * differs.
 */
#include "platform/rig/TargetFollower.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace platform {

void TargetFollower::Apply() {
    if (!target) return;
    vec3 at = target->Position();
    GetNode().SetPosition(at + offset);
    placed = true;
    placedTarget = target;
    placedTargetAt = at;
    placedOffset = offset;
    // Read back rather than reusing at + offset: LateUpdate compares exactly, so a rounding
    // difference would otherwise force a placement every frame.
    placedAt = GetNode().Position();
}

void TargetFollower::LateUpdate() {
    bool still = placed && target == placedTarget && target && offset == placedOffset &&
                 target->Position() == placedTargetAt && GetNode().Position() == placedAt;
    if (!still) Apply();
}

void TargetFollower::CaptureOffset() {
    if (target) offset = GetNode().Position() - target->Position();
}

}  // namespace platform

REGISTER_COMPONENT(platform::TargetFollower, Behaviour)
