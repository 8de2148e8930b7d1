#include "platform/rig/TargetFollower.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace platform {

void TargetFollower::Apply() {
    if (target) GetNode().SetPosition(target->Position() + offset);
}

void TargetFollower::CaptureOffset() {
    if (target) offset = GetNode().Position() - target->Position();
}

}  // namespace platform

REGISTER_COMPONENT(platform::TargetFollower, Behaviour)
