/*
 * Slides an element's anchored position along deltaPos in coroutines that write it once per frame.
 * OnCreate captures the resting position and scale, which From, Init and CheckInitState build on,
 * so it has to run first. A normal run eases both axes with one curve, while the additional-curve
 * run gives one axis its own. A run that completes lands exactly on its target before calling
 * back.
 */
#include "standard/animation/UIMoveAnimation.h"

#include <cmath>
#include <utility>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace standard {

using platform::NextFrame;
using platform::vec2;
using platform::vec3;

namespace {
// Eased progress: the curve at p, or p itself when the curve has no keys.
float Ease(const platform::AnimationCurve& curve, float p) {
    return curve.Empty() ? p : curve.Evaluate(p);
}
}  // namespace

void UIMoveAnimation::OnCreate() {
    if (!rectTrans) rectTrans = GetComponent<platform::RectTransform>();
    if (rectTrans) InitPos = rectTrans->AnchoredPosition();
    InitScale = GetNode().LocalScale();
}

bool UIMoveAnimation::CheckInitState() {
    return rectTrans && rectTrans->AnchoredPosition() == InitPos;
}

void UIMoveAnimation::Init() {
    if (rectTrans) rectTrans->SetAnchoredPosition(InitPos);
    GetNode().SetLocalScale(InitScale);
}

void UIMoveAnimation::SetMoveDirection(bool moveToRight) {
    // Taking the magnitude first makes repeated calls give the same result: -30 becomes 30 for
    // right, and 30 stays 30.
    deltaPos.x = moveToRight ? std::fabs(deltaPos.x) : -std::fabs(deltaPos.x);
}

void UIMoveAnimation::StartAnimationWithAdditionalCurve(bool xAxis, const platform::AnimationCurve& axisCurve,
                                                        std::function<void()> endAction) {
    if (!GetNode().ActiveInHierarchy()) return;
    animating = true;
    Restart(AdditionalCurveRoutine(xAxis, axisCurve, std::move(endAction)));
}

platform::Routine UIMoveAnimation::AnimateRoutine(bool reverse, bool fromCurState,
                                                  std::function<void()> endAction) {
    if (!rectTrans) co_return;
    // With InitPos.x 100 and deltaPos.x 50, a forward run goes from 100 to 150; reversed, the ends
    // swap and the step becomes -50. With moveToInitPos the forward run goes from 50 to 100.
    vec2 step = deltaPos;
    vec2 from = From();
    vec2 to = from + deltaPos;
    if (reverse) {
        std::swap(from, to);
        step = -step;
    }
    if (fromCurState) from = rectTrans->AnchoredPosition();
    rectTrans->SetAnchoredPosition(from);
    if (delayTime != 0) {
        // The scale is deliberately not restored after the delay: a scale animation on the same element
        // (or Init) brings the element back.
        if (!reverse && hideUntilDelay) GetNode().SetLocalScale(vec3(0));
        co_await platform::WaitForSecondsOn{delayTime, useRealTime};
    }
    for (float t = 0; t < animTime; t += StepSeconds()) {
        rectTrans->SetAnchoredPosition(from + step * Ease(animCurve, t / animTime));
        co_await NextFrame{};
    }
    // The loop never writes progress 1, and a curve need not end at 1, so the target is set
    // outright.
    rectTrans->SetAnchoredPosition(to);
    if (endAction) endAction();
    animating = false;
}

// The curve is taken by value so that the coroutine holds its own copy across suspensions; a
// reference could dangle once the caller returns.
platform::Routine UIMoveAnimation::AdditionalCurveRoutine(bool xAxis, platform::AnimationCurve axisCurve,
                                                          std::function<void()> endAction) {
    if (!rectTrans) co_return;
    vec2 from = From();
    vec2 to = from + deltaPos;
    rectTrans->SetAnchoredPosition(from);
    if (delayTime != 0) {
        co_await platform::WaitForSecondsOn{delayTime, useRealTime};
        GetNode().SetLocalScale(InitScale);
    }
    for (float t = 0; t < animTime; t += StepSeconds()) {
        float p = t / animTime;
        float main = Ease(animCurve, p);
        float axis = Ease(axisCurve, p);
        vec2 eased = xAxis ? vec2(axis, main) : vec2(main, axis);
        rectTrans->SetAnchoredPosition(from + deltaPos * eased);
        co_await NextFrame{};
    }
    rectTrans->SetAnchoredPosition(to);
    if (endAction) endAction();
    animating = false;
}

}  // namespace standard

REGISTER_COMPONENT(standard::UIMoveAnimation, standard::UIAnimation)
