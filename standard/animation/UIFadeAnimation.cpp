/*
 * Animates a canvas group's alpha in legs that alternate between a start and an end value, chosen
 * by startFromTransparent and reverse. A single loop serves all legs: it writes the alpha for the
 * elapsed time and, once a leg is over, either finishes or turns round. Without a group the run
 * ends at once.
 */
#include "standard/animation/UIFadeAnimation.h"

#include <algorithm>
#include <utility>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace standard {

void UIFadeAnimation::OnCreate() {
    if (!canvasGroup) canvasGroup = GetComponent<platform::CanvasGroup>();
    if (canvasGroup) canvasGroup->alpha = 1;
}

platform::Routine UIFadeAnimation::AnimateRoutine(bool reverse, bool fromCurState,
                                                  std::function<void()> endAction) {
    if (!canvasGroup) co_return;
    float start = startFromTransparent ? 0 : fadeOutValue;
    float end = startFromTransparent ? fadeOutValue : 0;
    if (reverse) std::swap(start, end);
    canvasGroup->alpha = fromCurState ? std::max(canvasGroup->alpha, 0.0f) : start;
    if (delayTime != 0) {
        co_await platform::WaitForSecondsOn{delayTime, useRealTime};
    }
    float from = start;
    float to = end;
    bool towardsEnd = true;
    int legsDone = 0;
    float t = 0;
    for (;;) {
        // With an animTime of 0 the division is avoided and progress counts as complete.
        float p = animTime > 0 ? std::clamp(t / animTime, 0.0f, 1.0f) : 1.0f;
        canvasGroup->alpha = std::clamp(from + (to - from) * p, 0.0f, 1.0f);
        if (t > animTime) {
            // Only legs towards the end value count, so a repeatNum of 2 plays three legs, out,
            // back and out, before endAction.
            if (repeatNum != 0 && towardsEnd && ++legsDone >= repeatNum) {
                if (endAction) endAction();
                co_return;
            }
            // The excess carries into the next leg, which runs back from the value just reached.
            t -= animTime;
            from = canvasGroup->alpha;
            to = towardsEnd ? start : end;
            towardsEnd = !towardsEnd;
        }
        co_await platform::NextFrame{};
        t += platform::Time::deltaTime;
    }
}

}  // namespace standard

REGISTER_COMPONENT(standard::UIFadeAnimation, standard::UIAnimation)
