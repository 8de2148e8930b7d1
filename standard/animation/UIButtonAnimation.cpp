/*
 * Drives a button's pressed look from pointer events and from code. OnCreate records the resting
 * scale and shadow distances, which the press routine interpolates away from and Restore puts
 * back. The pointer path and the StayClicked path have separate routine handles, so stopping one
 * leaves the other running, though both write the node's scale.
 */
#include "standard/animation/UIButtonAnimation.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "standard/frame/DeviceManager.h"
#include "standard/util/BehaviourExtensions.h"

namespace standard {

using namespace BehaviourExtensions;
using platform::vec3;

namespace {
constexpr float kPressSeconds = 0.1f;
constexpr long long kPressVibrationMilliseconds = 30;
}  // namespace

void UIButtonAnimation::OnCreate() {
    if (!rectTrans) rectTrans = GetComponent<platform::RectTransform>();
    if (!button) button = GetComponent<platform::Button>();
    initScale = GetNode().LocalScale();
    // The same amount comes off each axis whatever its size: with 0.05, a scale of 1 becomes 0.95
    // and 2 becomes 1.95.
    clickedScale = initScale - vec3(decreaseScale);
    shadows.clear();
    GetNode().GetComponentsInChildren(shadows);
    // Rebuilt together with the shadows so that index i means the same shadow in both lists, which
    // ScaleRoutine depends on.
    initShadowDistances.clear();
    for (platform::Shadow* shadow : shadows) initShadowDistances.push_back(shadow->EffectDistance());
}

void UIButtonAnimation::OnPointerPressed(const platform::PointerEventData&) {
    if (playButtonSound) DeviceManager::Vibrate(kPressVibrationMilliseconds);
    RestartRoutine(*this, scaleRoutine, ScaleRoutine());
}

void UIButtonAnimation::OnPointerReleased(const platform::PointerEventData&) {
    // The routine stops before the restore, or its next frame would shrink the button again.
    SafeStopRoutine(*this, scaleRoutine);
    Restore();
}

void UIButtonAnimation::StayClicked() {
    RestartRoutine(*this, stayClickedRoutine, StayClickedRoutine());
}

void UIButtonAnimation::ReleaseClicked() {
    if (button && button->targetGraphic) button->targetGraphic->SetTint(button->normalColor);
    GetNode().SetLocalScale(initScale);
    SafeStopRoutine(*this, stayClickedRoutine);
}

platform::Routine UIButtonAnimation::ScaleRoutine() {
    // No final step: the scale rests at the last interpolated value until the release restores it.
    for (float t = 0; t < kPressSeconds; t += platform::Time::unscaledDeltaTime) {
        // Runs from 0 to just below 1: 0.05 s into the press it is 0.5, halfway to clickedScale.
        float p = t / kPressSeconds;
        GetNode().SetLocalScale(platform::Lerp(initScale, clickedScale, p));
        if (decreaseShadow)
            for (std::size_t i = 0; i < shadows.size(); ++i)
                shadows[i]->SetEffectDistance(initShadowDistances[i] +
                                              (clickedShadowDist - initShadowDistances[i]) * p);
        co_await platform::NextFrame{};
    }
}

platform::Routine UIButtonAnimation::StayClickedRoutine() {
    for (;;) {
        if (button && button->targetGraphic) button->targetGraphic->SetTint(button->pressedColor);
        // Repeating this each frame wins the look back from other writers, such as a pointer
        // release that calls Restore.
        GetNode().SetLocalScale(clickedScale);
        co_await platform::NextFrame{};
    }
}

void UIButtonAnimation::Restore() {
    GetNode().SetLocalScale(initScale);
    for (std::size_t i = 0; i < shadows.size() && i < initShadowDistances.size(); ++i)
        shadows[i]->SetEffectDistance(initShadowDistances[i]);
}

}  // namespace standard

REGISTER_COMPONENT(standard::UIButtonAnimation, Behaviour)
