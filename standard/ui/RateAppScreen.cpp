/*
 * Leads the player from a star rating to either the store page or a feedback mail. The star box
 * reports through its two actions: a submit picks the next step by star count, a close hides the
 * whole screen. The mail box then waits for Yes, which opens a mailto: address, or No; both end in
 * Hide.
 */
#include "standard/ui/RateAppScreen.h"

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/system/Application.h"
#include "platform/system/UrlEscape.h"
#include "platform/ui/Button.h"
#include "standard/frame/PublishManager.h"
#include "standard/frame/PublishSettings.h"
#include "standard/ui/RateAppBox.h"

namespace standard {

namespace {
// Query escaping writes spaces as "+", which mail programs show literally; they must read "%20".
std::string EscapeMailPart(const std::string& text) {
    std::string escaped = platform::EscapeURL(text);
    std::string out;
    out.reserve(escaped.size());
    // "My Game Issue" arrives as "My+Game+Issue" and leaves as "My%20Game%20Issue". Each plus is
    // taken for a space, so this relies on EscapeURL having encoded literal ones.
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

std::string BodyText(const std::string& deviceModel, const std::string& operatingSystem) {
    // Plain text with raw line breaks; it must pass through EscapeMailPart before it goes into an
    // address.
    return "Device Model : " + deviceModel + "\n\nDevice OS : " + operatingSystem +
           "\n\n______\n\nTell us what you didn't like : \n\n";
}
}  // namespace

void RateAppScreen::OnCreate() {
    if (mailAddress.empty()) mailAddress = PublishSettings::Current().supportMail;
    if (rateAppBox) {
        rateAppBox->CloseAction += [this] { Hide(); };
        rateAppBox->SubmitAction += [this](int32_t stars) { OnClickSubmitButton(stars); };
    }
    if (yesButton) yesButton->onClick += [this] { OnClickYesButton(); };
    if (noButton) noButton->onClick += [this] { OnClickNoButton(); };
}

void RateAppScreen::Show(std::function<void()> notNowAction) {
    GetNode().SetActive(true);
    if (rateAppBox) rateAppBox->Show(std::move(notNowAction));
    // Clears a mail box left active by an earlier visit.
    if (sendEmailBox) sendEmailBox->SetActive(false);
}

void RateAppScreen::OnClickBackButton() {
    // Close comes back through CloseAction and hides the screen. With neither box showing, nothing
    // happens.
    if (rateAppBox && rateAppBox->GetNode().ActiveInHierarchy())
        rateAppBox->Close();
    else if (sendEmailBox && sendEmailBox->ActiveInHierarchy())
        OnClickNoButton();
}

void RateAppScreen::OnClickSubmitButton(int32_t starNum) {
    if (starNum == 0) return;
    // Hidden directly, not through Close: closing would hide the whole screen before the mail box shows.
    if (rateAppBox) rateAppBox->GetNode().SetActive(false);
    // 3 stars stop here with the mail question; 4 go on to the product page.
    if (starNum <= mailStarLimit) {
        if (sendEmailBox) sendEmailBox->SetActive(true);
        return;
    }
    PublishManager::OpenProductPage();
    Hide();
}

std::string RateAppScreen::FeedbackMailAddress(const std::string& address, const std::string& productName,
                                               const std::string& deviceModel,
                                               const std::string& operatingSystem) {
    // Only the subject and body values are escaped; the address goes in as given, and the
    // separators "?" and "&" must stay raw.
    return "mailto:" + address + "?subject=" + EscapeMailPart(productName + " Issue") +
           "&body=" + EscapeMailPart(BodyText(deviceModel, operatingSystem));
}

void RateAppScreen::OnClickYesButton() {
    std::string productName = platform::Application::ProductName();
    mailSubject = productName + " Issue";
    mailBody = EscapeMailPart(
        BodyText(platform::Application::DeviceModel(), platform::Application::OperatingSystem()));
    (void)platform::Application::OpenURL(FeedbackMailAddress(mailAddress, productName,
                                                             platform::Application::DeviceModel(),
                                                             platform::Application::OperatingSystem()));
    // The result of OpenURL is discarded, so the screen hides whether or not a mail program
    // opened.
    Hide();
}

void RateAppScreen::OnClickNoButton() {
    Hide();
}

void RateAppScreen::Hide() {
    GetNode().SetActive(false);
}

}  // namespace standard

REGISTER_COMPONENT(standard::RateAppScreen, Behaviour)
