// The settings of a scale animation that can be read off one animation and put on another.
#pragma once

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Math.h"

namespace standard {

struct UIScaleAnimationInfo {
    template <class V>
    void Fields(V& v) {
        v("useRealTime", useRealTime);
        v("delayTime", delayTime);
        v("animTime", animTime);
        v("scaleToInitScale", scaleToInitScale);
        v("deltaScale", deltaScale);
        v("animCurve", animCurve);
    }

    bool useRealTime = true;
    float delayTime = 0;
    float animTime = 0;
    bool scaleToInitScale = false;
    platform::vec3 deltaScale{0};
    platform::AnimationCurve animCurve;
};

}  // namespace standard
