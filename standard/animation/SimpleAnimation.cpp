/*
 * Holds what the simple animations share: the starting position and scale captured at creation,
 * the choice of clock, and the one routine slot. A start builds the derived class's routine and
 * passes it to Restart, which replaces the run in progress.
 */
#include "standard/animation/SimpleAnimation.h"

#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "standard/util/BehaviourExtensions.h"

namespace standard {

void SimpleAnimation::OnCreate() {
    trans = &GetNode();
    rectTrans = GetComponent<platform::RectTransform>();
    platform::vec3 local = trans->LocalPosition();
    // Overwrites an InitPos read from content with the place the node has at creation.
    InitPos = rectTrans ? rectTrans->AnchoredPosition() : platform::vec2(local.x, local.y);
    InitScale = trans->LocalScale();
}

void SimpleAnimation::OnEnable() {
    if (AnimateWhenEnabled) StartAnimation();
}

void SimpleAnimation::StartAnimation(bool reverse, std::function<void()> endAction) {
    // Checked before the run is made: on an inactive node nothing starts and nothing calls back.
    if (!IsActiveAndEnabled()) return;
    Restart(AnimateRoutine(reverse, std::move(endAction)));
}

bool SimpleAnimation::Restart(platform::Routine run) {
    if (!IsActiveAndEnabled()) return false;
    // Set before the restart, because the routine's first step runs inside it and a zero-length
    // run may already clear the flag there.
    Animating = true;
    BehaviourExtensions::RestartRoutine(*this, animateRoutine, std::move(run));
    return true;
}

void SimpleAnimation::SetPosition(platform::vec2 position) {
    if (rectTrans)
        rectTrans->SetAnchoredPosition(position);
    else
        trans->SetLocalPosition({position.x, position.y, 0});
}

float SimpleAnimation::Delta() const {
    return UseRealTime ? platform::Time::unscaledDeltaTime : platform::Time::deltaTime;
}

}  // namespace standard

REGISTER_COMPONENT(standard::SimpleAnimation, Behaviour)
