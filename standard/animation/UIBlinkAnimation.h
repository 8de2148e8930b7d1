// Blinks a UI group: every `intervalTime` seconds its opacity flips between 0 and 1, until stopped.
#pragma once

#include "standard/animation/UIAnimation.h"

namespace platform {
class CanvasGroup;
}

namespace standard {

class UIBlinkAnimation : public UIAnimation {
public:
    template <class V>
    void Fields(V& v) {
        UIAnimation::Fields(v);
        v("intervalTime", intervalTime);
        v("startFromTransparent", startFromTransparent);
        v("canvasGroup", canvasGroup);
    }

    /// Takes the group on the node and makes it opaque.
    void OnCreate() override;
    /// A blink has no initial state to return to.
    bool CheckInitState() override { return false; }

    /// Seconds between flips, real or scaled per useRealTime.
    float intervalTime = 0;
    /// Begin invisible (else fully visible).
    bool startFromTransparent = true;
    platform::CanvasGroup* canvasGroup = nullptr;

protected:
    /// `reverse` and `endAction` are ignored: a blink never ends by itself.
    platform::Routine AnimateRoutine(bool reverse, bool fromCurState,
                                     std::function<void()> endAction) override;
};

}  // namespace standard
