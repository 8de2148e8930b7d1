// The title page. Showing it passes straight on: Show raises onStartButton at once, so the player never
// waits on it; its start button does the same if it is ever visible.
#pragma once

#include "platform/core/Action.h"
#include "standard/ui/BaseScreen.h"

namespace platform {
class Button;
}

namespace game {

class TitleScreen : public standard::BaseScreen {
public:
    template <class V>
    void Fields(V& v) {
        v("onStartButton", onStartButton);
        v("startButton", startButton);
    }
    template <class M>
    void Methods(M& m) {
        m("OnClickStartButton", &TitleScreen::OnClickStartButton);
    }

    /// Listens to the start button.
    void OnCreate() override;
    void Init() override {}
    /// Activates the node, then raises onStartButton.
    void Show() override;
    void OnClickBackButton() override {}
    void OnClickStartButton();

    platform::Action<> onStartButton;
    platform::Button* startButton = nullptr;
};

}  // namespace game
