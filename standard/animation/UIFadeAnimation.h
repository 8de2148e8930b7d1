// Fades a UI group's opacity between fadeOutValue and 0, back and forth `repeatNum` times or forever.
#pragma once

#include "standard/animation/UIAnimation.h"

namespace platform {
class CanvasGroup;
}

namespace standard {

class UIFadeAnimation : public UIAnimation {
public:
    template <class V>
    void Fields(V& v) {
        UIAnimation::Fields(v);
        v("fadeOutValue", fadeOutValue);
        v("startFromTransparent", startFromTransparent);
        v("repeatNum", repeatNum);
        v("canvasGroup", canvasGroup);
    }

    /// Takes the group on the node and makes it opaque.
    void OnCreate() override;
    /// A fade has no initial state to return to.
    bool CheckInitState() override { return false; }

    /// The opaque end of the fade, 0..1.
    float fadeOutValue = 1;
    /// Run from 0 up to fadeOutValue instead of down from it.
    bool startFromTransparent = false;
    /// Legs towards the end value before the run ends and calls back; 0 pulses forever.
    int repeatNum = 0;
    platform::CanvasGroup* canvasGroup = nullptr;

protected:
    /// The legs always advance on scaled time; useRealTime affects only the delay.
    platform::Routine AnimateRoutine(bool reverse, bool fromCurState,
                                     std::function<void()> endAction) override;
};

}  // namespace standard
