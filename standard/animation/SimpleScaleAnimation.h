// Scales a node by DeltaScale over AnimTime (from InitScale, or to it with ScaleToInitScale), eased by
// AnimCurve; a reversed run replays the curve backwards in time.
#pragma once

#include "platform/anim/AnimationCurve.h"
#include "standard/animation/SimpleAnimation.h"

namespace standard {

class SimpleScaleAnimation : public SimpleAnimation {
public:
    template <class V>
    void Fields(V& v) {
        SimpleAnimation::Fields(v);
        v("ScaleToInitScale", ScaleToInitScale);
        v("DeltaScale", DeltaScale);
        v("AnimCurve", AnimCurve);
    }

    /// Run towards InitScale (from InitScale - DeltaScale) instead of away from it.
    bool ScaleToInitScale = false;
    platform::vec3 DeltaScale{0};
    platform::AnimationCurve AnimCurve;

protected:
    platform::Routine AnimateRoutine(bool reverse, std::function<void()> endAction) override;
};

}  // namespace standard
