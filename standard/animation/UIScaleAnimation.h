// Scales a UI element from its initial scale by `deltaScale` (or back to it), eased by a curve.
#pragma once

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Math.h"
#include "standard/animation/UIAnimation.h"
#include "standard/animation/UIScaleAnimationInfo.h"

namespace platform {
class RectTransform;
}

namespace standard {

class UIScaleAnimation : public UIAnimation {
public:
    template <class V>
    void Fields(V& v) {
        UIAnimation::Fields(v);
        v("scaleToInitScale", scaleToInitScale);
        v("deltaScale", deltaScale);
        v("animCurve", animCurve);
        v("initScale", initScale);
        v("rectTrans", rectTrans);
    }

    void OnCreate() override;
    bool CheckInitState() override;
    /// The six settings that describe a run.
    UIScaleAnimationInfo GetInfo() const;
    /// Copies a run's six settings onto this animation; the others stay.
    void SetInfo(const UIScaleAnimationInfo& info);

    /// Run from initScale - deltaScale up to initScale instead of from initScale to initScale + deltaScale.
    bool scaleToInitScale = false;
    platform::vec3 deltaScale{0};
    /// Easing over the run's progress 0..1; without keys the run is linear.
    platform::AnimationCurve animCurve;
    /// The local scale the element had when this component was created.
    platform::vec3 initScale{1};
    platform::RectTransform* rectTrans = nullptr;

protected:
    platform::Routine AnimateRoutine(bool reverse, bool fromCurState,
                                     std::function<void()> endAction) override;
};

}  // namespace standard
