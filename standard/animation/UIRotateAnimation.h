// Turns a UI element about its Z axis at a fixed speed, for `animTime` seconds or, with animTime 0, forever.
#pragma once

#include "standard/animation/UIAnimation.h"

namespace platform {
class RectTransform;
}

namespace standard {

class UIRotateAnimation : public UIAnimation {
public:
    template <class V>
    void Fields(V& v) {
        UIAnimation::Fields(v);
        v("rotateSpeed", rotateSpeed);
        v("rectTrans", rectTrans);
        v("initAngleZ", initAngleZ);
    }

    void OnCreate() override;
    bool CheckInitState() override;

    /// Degrees per second of real time.
    float rotateSpeed = 0;
    platform::RectTransform* rectTrans = nullptr;
    /// The local Z angle in degrees when the component was created.
    float initAngleZ = 0;

protected:
    /// `reverse` is ignored: the direction is the sign of rotateSpeed.
    platform::Routine AnimateRoutine(bool reverse, bool fromCurState,
                                     std::function<void()> endAction) override;
};

}  // namespace standard
