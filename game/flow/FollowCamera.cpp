/*
 * Moves the component's own node toward or onto a target plus offset; the derived ChasePlayer
 * picks between EaseToward and Snap.
 */
#include "game/flow/FollowCamera.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace game {

using platform::quat;
using platform::vec3;

void FollowCamera::OnCreate() {
    cachedTransform = &GetNode();
}

void FollowCamera::FixedUpdate() {
    if (target) ChasePlayer(target->Position());
}

void FollowCamera::EaseToward(vec3 targetPosition, float t) {
    if (!cachedTransform) return;
    // Starts from the current placement each time, so t is a share of the gap that is left: 0.5
    // twice leaves a quarter of it.
    cachedTransform->SetPosition(
        platform::Lerp(cachedTransform->Position(), targetPosition + offsetPosition, t));
    cachedTransform->SetRotation(
        platform::Lerp(cachedTransform->Rotation(), platform::Euler(offsetRotation), t));
}

void FollowCamera::Snap(vec3 targetPosition) {
    if (!cachedTransform) return;
    cachedTransform->SetPositionAndRotation(targetPosition + offsetPosition, platform::Euler(offsetRotation));
}

}  // namespace game

REGISTER_COMPONENT(game::FollowCamera, Behaviour)
