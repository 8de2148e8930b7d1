// Sits on the play screen's start button; its own content (the press animation's end) hides it.
#pragma once

#include "platform/scene/Behaviour.h"

namespace game {

class StartButton : public platform::Behaviour {
public:
    template <class M>
    void Methods(M& m) {
        m("DisableStartButton", &StartButton::DisableStartButton);
    }
    /// Deactivates the node it sits on.
    void DisableStartButton();
};

}  // namespace game
