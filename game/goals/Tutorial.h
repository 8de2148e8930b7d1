// The tutorial hand of a new player's first stage: shown by the stage, gone at the first press anywhere.
#pragma once

#include "platform/scene/Behaviour.h"

namespace platform {
class Node;
}

namespace game {

class Tutorial : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("hand", hand);
    }

    /// Takes the first child as the hand.
    void OnCreate() override;
    /// Hides the hand when the primary pointer went down this frame.
    void Update() override;
    void Show();
    void Hide();

    platform::Node* hand = nullptr;
};

}  // namespace game
