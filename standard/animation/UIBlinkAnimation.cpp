/*
 * Flips a canvas group's alpha between 0 and 1 in an endless coroutine, which ends at once if
 * there is no group.
 */
#include "standard/animation/UIBlinkAnimation.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/CanvasGroup.h"

namespace standard {

void UIBlinkAnimation::OnCreate() {
    if (!canvasGroup) canvasGroup = GetComponent<platform::CanvasGroup>();
    if (canvasGroup) canvasGroup->alpha = 1;
}

platform::Routine UIBlinkAnimation::AnimateRoutine(bool, bool fromCurState, std::function<void()>) {
    if (!canvasGroup) co_return;
    // Continuing from the current state keeps the present alpha: a group at 0.4 stays there for
    // one interval, then flips to 0, since only exactly 0 flips to 1.
    canvasGroup->alpha = fromCurState           ? std::max(canvasGroup->alpha, 0.0f)
                         : startFromTransparent ? 0.0f
                                                : 1.0f;
    if (delayTime != 0) {
        co_await platform::WaitForSecondsOn{delayTime, useRealTime};
    }
    for (;;) {
        co_await platform::WaitForSecondsOn{intervalTime, useRealTime};
        canvasGroup->alpha = canvasGroup->alpha == 0 ? 1.0f : 0.0f;
    }
}

}  // namespace standard

REGISTER_COMPONENT(standard::UIBlinkAnimation, standard::UIAnimation)
