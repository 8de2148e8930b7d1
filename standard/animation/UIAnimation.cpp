/*
 * Starts and restarts the run of a UI animation in its single slot and picks the clock it steps
 * by; the derived class supplies the routine.
 */
#include "standard/animation/UIAnimation.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "standard/util/BehaviourExtensions.h"

namespace standard {

void UIAnimation::StartAnimation(bool reverse, bool fromCurState, std::function<void()> endAction) {
    if (!GetNode().ActiveInHierarchy()) return;
    // Set before the restart, so a run that finishes in its first step can leave it cleared.
    animating = true;
    Restart(AnimateRoutine(reverse, fromCurState, std::move(endAction)));
}

void UIAnimation::OnEnable() {
    if (animateWhenEnabled) StartAnimation();
}

void UIAnimation::Restart(platform::Routine routine) {
    BehaviourExtensions::RestartRoutine(*this, animateRoutine, std::move(routine));
}

float UIAnimation::StepSeconds() const {
    return useRealTime ? platform::Time::unscaledDeltaTime : platform::Time::deltaTime;
}

}  // namespace standard

REGISTER_COMPONENT(standard::UIAnimation, Behaviour)
