/*
 * Takes a node's local scale from one end to the other over animTime, both ends being built from
 * deltaScale and the scale recorded at creation. AnimateRoutine waits out the delay, works out the
 * ends, then writes an eased scale each frame until it sets the target. SetInfo leaves the
 * recorded scale alone, so an element given another's settings still scales relative to its own
 * size.
 */
#include "standard/animation/UIScaleAnimation.h"

#include <utility>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace standard {

using platform::NextFrame;
using platform::vec3;

void UIScaleAnimation::OnCreate() {
    if (!rectTrans) rectTrans = GetComponent<platform::RectTransform>();
    initScale = GetNode().LocalScale();
}

bool UIScaleAnimation::CheckInitState() {
    return GetNode().LocalScale() == initScale;
}

UIScaleAnimationInfo UIScaleAnimation::GetInfo() const {
    return {useRealTime, delayTime, animTime, scaleToInitScale, deltaScale, animCurve};
}

void UIScaleAnimation::SetInfo(const UIScaleAnimationInfo& info) {
    useRealTime = info.useRealTime;
    delayTime = info.delayTime;
    animTime = info.animTime;
    scaleToInitScale = info.scaleToInitScale;
    deltaScale = info.deltaScale;
    animCurve = info.animCurve;
}

platform::Routine UIScaleAnimation::AnimateRoutine(bool reverse, bool fromCurState,
                                                   std::function<void()> endAction) {
    platform::Node& node = GetNode();
    if (delayTime != 0) {
        if (!reverse && hideUntilDelay) node.SetLocalScale(vec3(0));
        co_await platform::WaitForSecondsOn{delayTime, useRealTime};
        // Undoes the hiding, and must precede the read of the current scale below, which would
        // otherwise see zero.
        node.SetLocalScale(initScale);
    }
    float t = 0;
    vec3 step = deltaScale;
    // With initScale 1 and deltaScale 0.2 the run goes from 1 to 1.2, or from 0.8 to 1 when
    // scaleToInitScale is set.
    vec3 from = scaleToInitScale ? initScale - deltaScale : initScale;
    vec3 to = from + deltaScale;
    if (reverse) {
        std::swap(from, to);
        step = -step;
    }
    if (fromCurState) from = node.LocalScale();
    while (t < animTime) {
        float eased = t / animTime;
        // A quarter into a reversed run the curve is read at 0.75; if it gives 0.9 there, eased is
        // 0.1.
        if (!animCurve.Empty())
            // A reversed run replays the forward curve backwards in time.
            eased = reverse ? 1 - animCurve.Evaluate((animTime - t) / animTime) : animCurve.Evaluate(eased);
        node.SetLocalScale(from + step * eased);
        co_await NextFrame{};
        t += StepSeconds();
    }
    node.SetLocalScale(to);
    if (endAction) endAction();
    animating = false;
}

}  // namespace standard

REGISTER_COMPONENT(standard::UIScaleAnimation, standard::UIAnimation)
