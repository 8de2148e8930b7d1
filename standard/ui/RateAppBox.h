// The star-rating box: stars from the lowest, a submit button usable only while a star is lit, and a
// not-now button. Submitting stores the rated flag and reports the number of lit stars; the screen that
// holds the box decides what follows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Action.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace standard {

class RateStar;

class RateAppBox : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("notNowButton", notNowButton);
        v("submitButton", submitButton);
        v("submitText", submitText);
        v("rateStars", rateStars);
        v("rateStarButtons", rateStarButtons);
    }

    /// Dimmed label alpha of a disabled submit button.
    static constexpr float disabledSubmitAlpha = 0.33f;

    /// Wires star button i to OnClickStar(i + 1), not-now and submit.
    void OnCreate() override;
    /// Disables submit.
    void Start() override;
    bool HasFrameHooks() const override { return false; }

    /// Stores notNowAction, shows the box with no star lit.
    void Show(std::function<void()> notNowAction = nullptr);
    /// Lights the first `clickedNum` stars; submit usable exactly when clickedNum is not 0.
    void OnClickStar(int clickedNum);
    void SetSubmitButtonActive(bool value);
    /// Hides the box, then raises CloseAction.
    void Close();
    void OnClickNotNowButton();
    void OnClickSubmitButton();
    void OnClickBackButton() { Close(); }

    platform::Button* notNowButton = nullptr;
    platform::Button* submitButton = nullptr;
    platform::Text* submitText = nullptr;
    std::vector<RateStar*> rateStars;
    std::vector<platform::Button*> rateStarButtons;
    platform::Action<int32_t> SubmitAction;
    platform::Action<> CloseAction;
    std::function<void()> NotNowAction;
};

}  // namespace standard
