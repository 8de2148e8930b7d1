/*
 * Interpolates the local scale between two ends derived from InitScale and DeltaScale; a reversed
 * run swaps the ends and negates the step.
 */
#include "standard/animation/SimpleScaleAnimation.h"

#include "platform/scene/Node.h"

namespace standard {

using platform::vec3;

platform::Routine SimpleScaleAnimation::AnimateRoutine(bool reverse, std::function<void()> endAction) {
    vec3 from = ScaleToInitScale ? InitScale - DeltaScale : InitScale;
    vec3 to = from + DeltaScale;
    vec3 step = DeltaScale;
    if (reverse) {
        std::swap(from, to);
        step = -step;
    }
    if (DelayTime != 0) {
        if (!reverse && HideUntilDelay) trans->SetLocalScale(vec3(0));
        co_await platform::WaitForSecondsOn{DelayTime, UseRealTime};
        // Brings back a node hidden during the delay, at the run's starting scale.
        trans->SetLocalScale(from);
    }
    for (float t = 0; t < AnimTime; t += Delta()) {
        // At 1 of 4 seconds a reversed run reads the curve at 0.75; a value of 0.9 gives 0.1 of
        // the way back.
        float e = reverse && !AnimCurve.Empty() ? 1 - AnimCurve.Evaluate((AnimTime - t) / AnimTime)
                                                : Ease(AnimCurve, t);
        trans->SetLocalScale(from + step * e);
        co_await platform::NextFrame{};
    }
    trans->SetLocalScale(to);
    if (endAction) endAction();
    Animating = false;
}

}  // namespace standard

REGISTER_COMPONENT(standard::SimpleScaleAnimation, standard::SimpleAnimation)
