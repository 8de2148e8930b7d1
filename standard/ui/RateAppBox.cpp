/*
 * Turns star clicks into a lit run from the lowest star upwards and reports its length on submit.
 * The stars themselves hold the rating: OnClickStar writes it through Rate, and
 * OnClickSubmitButton reads it back. Not-now ends in Close, while submitting leaves the box
 * showing for the listener to deal with.
 */
#include "standard/ui/RateAppBox.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "standard/ui/RateStar.h"

namespace standard {

void RateAppBox::OnCreate() {
    for (std::size_t i = 0; i < rateStarButtons.size(); ++i)
        if (platform::Button* button = rateStarButtons[i])
            button->onClick += [this, i] { OnClickStar(int(i) + 1); };
    if (notNowButton) notNowButton->onClick += [this] { OnClickNotNowButton(); };
    if (submitButton) submitButton->onClick += [this] { OnClickSubmitButton(); };
}

void RateAppBox::Start() {
    SetSubmitButtonActive(false);
}

void RateAppBox::Show(std::function<void()> notNowAction) {
    NotNowAction = std::move(notNowAction);
    GetNode().SetActive(true);
    OnClickStar(0);
}

void RateAppBox::OnClickStar(int clickedNum) {
    SetSubmitButtonActive(clickedNum != 0);
    // A click on the third star passes 3, so indices 0 to 2 are lit and the rest go dark.
    for (std::size_t i = 0; i < rateStars.size(); ++i)
        if (rateStars[i]) rateStars[i]->Rate(int(i) < clickedNum);
}

void RateAppBox::SetSubmitButtonActive(bool value) {
    if (submitButton) submitButton->SetInteractable(value);
    if (submitText) {
        platform::Color color = submitText->GetColor();
        color.a = value ? 1.0f : disabledSubmitAlpha;
        submitText->SetColor(color);
    }
}

void RateAppBox::Close() {
    GetNode().SetActive(false);
    CloseAction.Invoke();
}

void RateAppBox::OnClickNotNowButton() {
    // Calls a copy, so the running function survives if it calls Show and thereby replaces
    // NotNowAction.
    if (std::function<void()> action = NotNowAction) action();
    Close();
}

void RateAppBox::OnClickSubmitButton() {
    PlayerPrefsManager::RateApp(true);
    int32_t count = 0;
    // Counting stops at the first unlit or null star.
    for (RateStar* star : rateStars) {
        if (!star || !star->rate) break;
        ++count;
    }
    SubmitAction.Invoke(count);
}

}  // namespace standard

REGISTER_COMPONENT(standard::RateAppBox, Behaviour)
