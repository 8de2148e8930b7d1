/*
 * Aims a node at its target and remembers the outcome: Apply records the positions it used and the
 * rotation it left, and LateUpdate calls it again once any of them differs.
 */
#include "platform/ik/LookAt.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace platform {

void LookAt::Apply() {
    if (!target) return;
    Node& node = GetNode();
    vec3 from = node.Position(), at = target->Position();
    vec3 forward = at - from;
    // Leaving here records nothing, so LateUpdate keeps retrying until the offset is finite.
    if (!std::isfinite(forward.x) || !std::isfinite(forward.y) || !std::isfinite(forward.z)) return;
    // Facing nothing would mean facing identity: keep the last turn instead of snapping to it.
    if (Normalize(forward) == kVec3Zero) return;
    node.SetRotation(LookRotation(forward, kVec3Up));
    aimed = true;
    aimedTarget = target;
    aimedFrom = from;
    aimedAt = at;
    // Read back from the node, which normalises what it is given; comparing against the
    // unnormalised value could make every frame turn again.
    aimedRotation = node.Rotation();
}

void LookAt::LateUpdate() {
    Node& node = GetNode();
    bool still = aimed && target == aimedTarget && target && node.Position() == aimedFrom &&
                 target->Position() == aimedAt && node.Rotation() == aimedRotation;
    if (!still) Apply();
}

}  // namespace platform

REGISTER_COMPONENT(platform::LookAt, Behaviour)
