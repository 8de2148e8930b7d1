// Moves a UI element's anchored position from its initial position by `deltaPos` (or back to it).
#pragma once

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Math.h"
#include "standard/animation/UIAnimation.h"

namespace platform {
class RectTransform;
}

namespace standard {

class UIMoveAnimation : public UIAnimation {
public:
    template <class V>
    void Fields(V& v) {
        UIAnimation::Fields(v);
        v("moveToInitPos", moveToInitPos);
        v("deltaPos", deltaPos);
        v("animCurve", animCurve);
        v("InitPos", InitPos);
        v("InitScale", InitScale);
        v("rectTrans", rectTrans);
    }

    void OnCreate() override;
    bool CheckInitState() override;
    /// Puts the element back at InitPos and InitScale.
    void Init();
    /// Points deltaPos.x right (true) or left; its magnitude stays.
    void SetMoveDirection(bool moveToRight);
    /// A forward run whose X and Y offsets follow two curves: `axisCurve` drives X when `xAxis`, else
    /// Y, and animCurve the other axis. No reversal, no start from the current state, no hiding.
    void StartAnimationWithAdditionalCurve(bool xAxis, const platform::AnimationCurve& axisCurve,
                                           std::function<void()> endAction = {});

    /// Run from InitPos - deltaPos to InitPos instead of from InitPos to InitPos + deltaPos.
    bool moveToInitPos = false;
    /// Offset in canvas units.
    platform::vec2 deltaPos{0};
    /// Easing over the run's progress 0..1; without keys the run is linear.
    platform::AnimationCurve animCurve;
    /// Anchored position and local scale taken when the component was created.
    platform::vec2 InitPos{0};
    platform::vec3 InitScale{1};
    platform::RectTransform* rectTrans = nullptr;

protected:
    platform::Routine AnimateRoutine(bool reverse, bool fromCurState,
                                     std::function<void()> endAction) override;

private:
    platform::Routine AdditionalCurveRoutine(bool xAxis, platform::AnimationCurve axisCurve,
                                             std::function<void()> endAction);
    platform::vec2 From() const { return moveToInitPos ? InitPos - deltaPos : InitPos; }
};

}  // namespace standard
