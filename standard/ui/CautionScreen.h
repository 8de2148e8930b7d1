// The dialog for caution, internet caution, force-update and exit messages: a head text, a body text, an
// OK button and an optional No button. Each button first hides the dialog, then calls back whoever
// opened it, so a callback may show the dialog again.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "standard/ui/BaseScreen.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace standard {

class CautionScreen : public BaseScreen {
public:
    using Callback = std::function<void()>;

    template <class V>
    void Fields(V& v) {
        v("head", head);
        v("body", body);
        v("okButton", okButton);
        v("noButton", noButton);
    }
    template <class M>
    void Methods(M& m) {
        m("OnClickOkButton", &CautionScreen::OnClickOkButton);
        m("OnClickNoButton", &CautionScreen::OnClickNoButton);
    }

    /// Wires the OK and No buttons (each only when set).
    void OnCreate() override;
    bool HasFrameHooks() const override { return false; }

    /// The head and body nodes are active exactly when their text is given (a given text replaces the
    /// shown one); the No button exactly when `setNoButton`; both callbacks replaced. Then shown.
    void Show(std::optional<std::string> headText, std::optional<std::string> bodyText = std::nullopt,
              Callback okCallback = nullptr, Callback noCallback = nullptr, bool setNoButton = false);
    /// Replaces only the OK callback and shows the dialog as the last Show left it.
    void Show(Callback okCallback);
    /// Replaces both callbacks and shows the dialog as the last Show left it.
    void Show(Callback okCallback, Callback noCallback);
    void OnClickOkButton();
    void OnClickNoButton();

    // The registry contract; the back key reaches the dialog through CommonUI.
    void Init() override {}
    void Show() override {}
    void OnClickBackButton() override {}

    platform::Text* head = nullptr;
    platform::Text* body = nullptr;
    platform::Button* okButton = nullptr;
    platform::Button* noButton = nullptr;
    Callback okButtonCallback;
    Callback noButtonCallback;
};

}  // namespace standard
