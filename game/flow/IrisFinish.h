// The overlay played on a clear: the iris closes on the kiss point (the first active node tagged
// "KissPoint"). The hole's centre, maskPoint, is put where the main camera shows that point on screen,
// so it lands there whatever the stage's camera rig does.
#pragma once

#include "game/flow/IrisOverlay.h"

namespace platform {
class RectTransform;
}

namespace game {

class IrisFinish : public IrisOverlay {
public:
    template <class V>
    void Fields(V& v) {
        IrisOverlay::Fields(v);
        v("maskPoint", maskPoint);
    }

    /// Centres the hole on the kiss point, then plays the wipe.
    void PlayAni() override;

    /// The centre of the iris hole, on an overlay canvas.
    platform::RectTransform* maskPoint = nullptr;
};

}  // namespace game
