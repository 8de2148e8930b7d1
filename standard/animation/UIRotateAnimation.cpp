/*
 * Spins a node about Z by adding to an angle each frame, starting from the angle recorded at
 * creation or from the current one. Any delay comes first, optionally with the node scaled to
 * zero.
 */
#include "standard/animation/UIRotateAnimation.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace standard {

using platform::vec3;

void UIRotateAnimation::OnCreate() {
    if (!rectTrans) rectTrans = GetComponent<platform::RectTransform>();
    initAngleZ = GetNode().LocalEulerAngles().z;
}

bool UIRotateAnimation::CheckInitState() {
    return GetNode().LocalEulerAngles().z == initAngleZ;
}

platform::Routine UIRotateAnimation::AnimateRoutine(bool, bool fromCurState,
                                                    std::function<void()> endAction) {
    platform::Node& node = GetNode();
    if (delayTime != 0) {
        // Read before hiding, because afterwards the scale to put back would be lost.
        vec3 scale = node.LocalScale();
        if (hideUntilDelay) node.SetLocalScale(vec3(0));
        co_await platform::WaitForSecondsOn{delayTime, useRealTime};
        node.SetLocalScale(scale);
    }
    float angle = fromCurState ? node.LocalEulerAngles().z : initAngleZ;
    // With an animTime of 0 the condition always holds, so the code after the loop is not reached
    // and endAction is not called.
    for (float t = 0; animTime == 0 || t < animTime; t += StepSeconds()) {
        // The turn itself always runs on real time; only the length of the run follows the chosen clock.
        angle += platform::Time::unscaledDeltaTime * rotateSpeed;
        node.SetLocalEulerAngles(vec3(0, 0, angle));
        co_await platform::NextFrame{};
    }
    node.SetLocalEulerAngles(vec3(0, 0, rotateSpeed * animTime));
    if (endAction) endAction();
    animating = false;
}

}  // namespace standard

REGISTER_COMPONENT(standard::UIRotateAnimation, standard::UIAnimation)
