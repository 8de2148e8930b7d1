/*
 * Runs a reusable dialog: Show stores callbacks and activates the node, and a click deactivates it
 * before calling the matching callback. Callbacks stay stored after a click, so the shorter Show
 * forms keep whatever they do not replace, texts included.
 */
#include "standard/ui/CautionScreen.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace standard {

namespace {
void ShowText(platform::Text* text, const std::optional<std::string>& value) {
    if (!text) return;
    // Without a value the old text stays in the hidden node. An empty string still counts as a
    // value and keeps the node active.
    if (value) text->SetText(*value);
    text->GetNode().SetActive(value.has_value());
}
}  // namespace

void CautionScreen::OnCreate() {
    if (okButton) okButton->onClick += [this] { OnClickOkButton(); };
    if (noButton) noButton->onClick += [this] { OnClickNoButton(); };
}

void CautionScreen::Show(std::optional<std::string> headText, std::optional<std::string> bodyText,
                         Callback okCallback, Callback noCallback, bool setNoButton) {
    ShowText(head, headText);
    ShowText(body, bodyText);
    if (noButton) noButton->GetNode().SetActive(setNoButton);
    // Replaced even when null, so an earlier opener's callback cannot run from this dialog.
    okButtonCallback = std::move(okCallback);
    noButtonCallback = std::move(noCallback);
    GetNode().SetActive(true);
}

void CautionScreen::Show(Callback okCallback) {
    okButtonCallback = std::move(okCallback);
    GetNode().SetActive(true);
}

void CautionScreen::Show(Callback okCallback, Callback noCallback) {
    okButtonCallback = std::move(okCallback);
    noButtonCallback = std::move(noCallback);
    GetNode().SetActive(true);
}

void CautionScreen::OnClickOkButton() {
    GetNode().SetActive(false);
    // A copy: the callback may show the dialog again and replace the stored one while it runs.
    if (Callback callback = okButtonCallback) callback();
}

void CautionScreen::OnClickNoButton() {
    GetNode().SetActive(false);
    // With no callback stored, the button only closes the dialog.
    if (Callback callback = noButtonCallback) callback();
}

}  // namespace standard

REGISTER_COMPONENT(standard::CautionScreen, standard::BaseScreen)
