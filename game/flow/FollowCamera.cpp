#include "game/flow/FollowCamera.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace game {

using platform::quat;
using platform::vec3;

namespace {

// Normalised linear interpolation along the shorter arc, t clamped.
quat Nlerp(quat a, quat b, float t) {
    t = platform::Clamp01(t);
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(a * (1 - t) + b * t);
}

}  // namespace

void FollowCamera::OnCreate() {
    cachedTransform = &GetNode();
}

void FollowCamera::FixedUpdate() {
    if (target) ChasePlayer(target->Position());
}

void FollowCamera::EaseToward(vec3 targetPosition, float t) {
    if (!cachedTransform) return;
    cachedTransform->SetPosition(
        platform::Lerp(cachedTransform->Position(), targetPosition + offsetPosition, t));
    cachedTransform->SetRotation(Nlerp(cachedTransform->Rotation(), platform::Euler(offsetRotation), t));
}

void FollowCamera::Snap(vec3 targetPosition) {
    if (!cachedTransform) return;
    cachedTransform->SetPositionAndRotation(targetPosition + offsetPosition, platform::Euler(offsetRotation));
}

}  // namespace game

REGISTER_COMPONENT(game::FollowCamera, Behaviour)
