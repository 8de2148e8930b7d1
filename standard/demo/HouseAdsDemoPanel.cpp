/*
 * Repeats the showings on unscaled time and mirrors the stored rotation into text. The timer and
 * the button both go through the widget first and ShowStatus second, so the line reflects the
 * showing just made.
 */
#include "standard/demo/HouseAdsDemoPanel.h"

#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "standard/ads/HouseAdManager.h"
#include "standard/frame/PlayerPrefsManager.h"

namespace standard {

void HouseAdsDemoPanel::Update() {
    // The store is read a few times a second, not every frame.
    sinceStatus += platform::Time::unscaledDeltaTime;
    if (sinceStatus >= 0.25f) {
        sinceStatus = 0;
        ShowStatus();
    }
    // While the widget is hidden or no data is loaded, the timer stands still and keeps the time
    // gathered so far.
    if (!widget || reshowSeconds <= 0 || !widget->GetNode().ActiveInHierarchy() || !HouseAdManager::LoadedNativeData)
        return;
    sinceShown += platform::Time::unscaledDeltaTime;
    if (sinceShown < reshowSeconds) return;
    sinceShown = 0;
    widget->ShowAd();
    ShowStatus();
}

void HouseAdsDemoPanel::OnClickShowAgainButton() {
    sinceShown = 0;
    if (widget) widget->ShowAd();
    ShowStatus();
}

void HouseAdsDemoPanel::ShowStatus() {
    int index = PlayerPrefsManager::NativeIndex(), count = PlayerPrefsManager::NativeShowNum();
    bool clicked = PlayerPrefsManager::NativeClicked();
    // The text is rebuilt only when one of the three values changed.
    if (!status || (index == shownIndex && count == shownCount && clicked == shownClicked)) return;
    shownIndex = index;
    shownCount = count;
    shownClicked = clicked;
    status->SetText("App " + std::to_string(index + 1) + ", showing " + std::to_string(count) +
                    (clicked ? ", clicked" : ", not clicked"));
}

}  // namespace standard

REGISTER_COMPONENT(standard::HouseAdsDemoPanel, Behaviour)
