// The logic of the house-ads demo (content/scenes/house-ads.json): shows the widget's ad again every
// `reshowSeconds` (as a screen that opens it again would), so the rotation can be watched, and writes
// the stored rotation into a status line.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/Text.h"
#include "standard/ads/HouseAdNative.h"

namespace standard {

class HouseAdsDemoPanel : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("widget", widget);
        v("status", status);
        v("reshowSeconds", reshowSeconds);
    }
    template <class M>
    void Methods(M& m) {
        m("OnClickShowAgainButton", &HouseAdsDemoPanel::OnClickShowAgainButton);
    }

    void Update() override;
    /// One more showing now.
    void OnClickShowAgainButton();

    HouseAdNative* widget = nullptr;
    platform::Text* status = nullptr;
    /// Seconds of real time between two showings; 0 or less: only on the button.
    float reshowSeconds = 4;

private:
    void ShowStatus();

    // run-time state, not read from content
    float sinceShown = 0;
    float sinceStatus = 0;
    int shownIndex = -1, shownCount = -1;
    bool shownClicked = false;
};

}  // namespace standard
