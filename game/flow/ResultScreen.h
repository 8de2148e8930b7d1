// A page that shows a stage's result and sends the player on with its next button (WinScreen,
// LoseScreen).
#pragma once

#include "platform/core/Action.h"
#include "standard/ui/BaseScreen.h"

namespace platform {
class Button;
}

namespace game {

class ResultScreen : public standard::BaseScreen {
public:
    template <class V>
    void Fields(V& v) {
        v("onNextButton", onNextButton);
        v("nextButton", nextButton);
    }
    template <class M>
    void Methods(M& m) {
        m("OnClickNextButton", &ResultScreen::OnClickNextButton);
    }

    /// Listens to the next button.
    void OnCreate() override;
    void Init() override {}
    /// Activates the node.
    void Show() override;
    void OnClickBackButton() override {}
    /// Raises onNextButton.
    void OnClickNextButton() { onNextButton(); }

    platform::Action<> onNextButton;
    platform::Button* nextButton = nullptr;
};

}  // namespace game
