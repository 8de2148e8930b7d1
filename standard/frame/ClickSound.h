// Put on a button's node: every click of that button plays the sound manager's click (SoundType::Button,
// or another `sound`), honouring the sound switch.
#pragma once

#include "platform/scene/Behaviour.h"
#include "standard/frame/SoundType.h"

namespace standard {

class ClickSound : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("sound", sound);
    }

    /// Subscribes to the click of the button on the same node (a missing button is logged). The
    /// handler holds the sound, not this component, so it stays safe whatever is destroyed first.
    void OnCreate() override;
    bool HasFrameHooks() const override { return false; }

    SoundType sound = SoundType::Button;
};

}  // namespace standard
