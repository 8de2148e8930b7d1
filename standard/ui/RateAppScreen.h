// The rate-app prompt: the star box first; 4 stars or more open the store page, 3 or fewer ask whether
// to send a feedback mail, which is handed to the system's mail handler as a mailto: address.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"

namespace platform {
class Button;
class Node;
}  // namespace platform

namespace standard {

class RateAppBox;

class RateAppScreen : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("rateAppBox", rateAppBox);
        v("sendEmailBox", sendEmailBox);
        v("yesButton", yesButton);
        v("noButton", noButton);
        v("mailAddress", mailAddress);
    }

    /// Stars at or below this count lead to the feedback mail, above it to the store page.
    static constexpr int32_t mailStarLimit = 3;

    /// Hooks the box's close and submit, wires Yes and No; an empty mailAddress takes the project's
    /// support address.
    void OnCreate() override;
    bool HasFrameHooks() const override { return false; }

    /// Shows the screen with the star box (no star lit) and without the mail box.
    void Show(std::function<void()> notNowAction = nullptr);
    /// Closes the box when it shows, else answers No to the mail box.
    void OnClickBackButton();
    void OnClickSubmitButton(int32_t starNum);
    /// Opens the feedback mail, then hides the screen.
    void OnClickYesButton();
    void OnClickNoButton();

    /// The feedback address for `address`, `productName`, `deviceModel` and `operatingSystem`: subject
    /// and body are both percent-encoded (spaces as %20), so no product name can break the address.
    static std::string FeedbackMailAddress(const std::string& address, const std::string& productName,
                                           const std::string& deviceModel,
                                           const std::string& operatingSystem);

    RateAppBox* rateAppBox = nullptr;
    platform::Node* sendEmailBox = nullptr;
    platform::Button* yesButton = nullptr;
    platform::Button* noButton = nullptr;
    std::string mailAddress;
    std::string mailSubject;
    std::string mailBody;

private:
    void Hide();
};

}  // namespace standard
