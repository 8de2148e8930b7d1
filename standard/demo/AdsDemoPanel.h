// The logic of the ads demo (content/scenes/ads-demo.json): buttons that ask the ad facade for an
// interstitial, a rewarded ad and the banner, a button that cycles the test network's failure switches,
// a status line with what came back, and the last lines of the log (the facade's flow texts among them).
#pragma once

#include <memory>

#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Text.h"
#include "standard/ads/TestAdNetwork.h"

namespace standard {

class AdsDemoPanel : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("network", network);
        v("status", status);
        v("failureCaption", failureCaption);
        v("flowLog", flowLog);
        v("flowLines", flowLines);
    }
    template <class M>
    void Methods(M& m) {
        m("OnClickInterstitialButton", &AdsDemoPanel::OnClickInterstitialButton);
        m("OnClickRewardedButton", &AdsDemoPanel::OnClickRewardedButton);
        m("OnClickShowBannerButton", &AdsDemoPanel::OnClickShowBannerButton);
        m("OnClickHideBannerButton", &AdsDemoPanel::OnClickHideBannerButton);
        m("OnClickFailureButton", &AdsDemoPanel::OnClickFailureButton);
    }

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

    void OnClickInterstitialButton();
    void OnClickRewardedButton();
    void OnClickShowBannerButton();
    void OnClickHideBannerButton();
    /// No failures, then failing loads, then failing shows, then none again.
    void OnClickFailureButton();

    TestAdNetwork* network = nullptr;
    platform::Text* status = nullptr;
    platform::Text* failureCaption = nullptr;
    /// Shows the last `flowLines` log lines; may be absent.
    platform::Text* flowLog = nullptr;
    int flowLines = 8;

private:
    void SetStatus(const std::string& text);
    void ShowFailureMode();

    // run-time state, not read from content
    std::unique_ptr<platform::LogCapture> capture;
    std::size_t shownLines = 0;
    int closedInterstitials = 0;
    int rewards = 0;
};

}  // namespace standard
