/*
 * Backs a demo screen for ads. Button handlers call AdManager and report progress in a status
 * text, partly through callbacks that run when an ad closes or pays out. Update mirrors the tail
 * of the captured log into a second text, and the failure button sets flags on the network object
 * to provoke failures. The log capture lives from OnCreate to OnDestroy.
 */
#include "standard/demo/AdsDemoPanel.h"

#include <algorithm>
#include <string>

#include "platform/scene/ComponentRegistry.h"

namespace standard {

void AdsDemoPanel::OnCreate() {
    capture = std::make_unique<platform::LogCapture>(true);
    ShowFailureMode();
}

void AdsDemoPanel::OnDestroy() {
    capture.reset();
}

void AdsDemoPanel::Update() {
    // The line count is the change marker, so the text is rebuilt only when that count differs
    // from the one last shown.
    if (!flowLog || !capture || capture->Lines().size() == shownLines) return;
    const auto& lines = capture->Lines();
    shownLines = lines.size();
    // The clamps treat a negative flowLines as 0 and keep the unsigned subtraction from wrapping:
    // with flowLines 10, 3 lines give first 0 and 25 lines give 15.
    std::size_t first = shownLines - std::min(shownLines, std::size_t(std::max(flowLines, 0)));
    std::string text;
    for (std::size_t i = first; i < shownLines; ++i) text += (i > first ? "\n" : "") + lines[i];
    flowLog->SetText(std::move(text));
}

void AdsDemoPanel::SetStatus(const std::string& text) {
    if (status) status->SetText(text);
}

void AdsDemoPanel::OnClickInterstitialButton() {
    SetStatus("Interstitial asked for");
    AdManager::ShowInterstitialAd([this] {
        ++closedInterstitials;
        SetStatus("Interstitial closed (" + std::to_string(closedInterstitials) + " so far)");
    });
}

void AdsDemoPanel::OnClickRewardedButton() {
    SetStatus("Rewarded ad asked for");
    AdManager::ShowRewardedAd(
        [this] {
            ++rewards;
            SetStatus("Reward earned (" + std::to_string(rewards) + " in all)");
        },
        [this] { SetStatus("Rewarded ad closed without a reward"); });
}

void AdsDemoPanel::OnClickShowBannerButton() {
    SetStatus("Banner asked for: it shows once loaded");
    AdManager::ShowBannerAd();
}

void AdsDemoPanel::OnClickHideBannerButton() {
    SetStatus("Banner hidden");
    AdManager::HideBannerAd();
}

void AdsDemoPanel::OnClickFailureButton() {
    if (!network) return;
    // Clicks cycle through no failures, failing loads and failing shows. If both flags are set,
    // the next click leaves only failing shows.
    if (!network->failToLoad && !network->failWhileShowing) {
        network->failToLoad = true;
    } else if (network->failToLoad) {
        network->failToLoad = false;
        network->failWhileShowing = true;
    } else {
        network->failWhileShowing = false;
    }
    ShowFailureMode();
}

void AdsDemoPanel::ShowFailureMode() {
    if (!failureCaption || !network) return;
    failureCaption->SetText(network->failToLoad         ? "Loads fail"
                            : network->failWhileShowing ? "Shows fail"
                                                        : "No failures");
}

}  // namespace standard

REGISTER_COMPONENT(standard::AdsDemoPanel, Behaviour)
