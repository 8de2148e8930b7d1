/*
 * Simulates the three ad kinds with timers and scene nodes. A load waits out its delay in a
 * routine and then raises the kind's loaded flag, which the Is...Loaded overrides report. Showing
 * an interstitial or rewarded ad lowers that flag by starting the next load, then turns the card
 * on; closing it hides the card and sets the close flag. For a rewarded ad the countdown sets the
 * finish flag earlier, if it runs out while the card is open.
 */
#include "standard/ads/TestAdNetwork.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "standard/util/BehaviourExtensions.h"

namespace standard {

namespace {
// Takes an int because the Kind enum is private to the class; the names must stay in the order of
// that enum.
const char* KindName(int kind) {
    static const char* const names[] = {"interstitial", "rewarded", "banner"};
    return names[kind];
}
}  // namespace

void TestAdNetwork::OnCreate() {
    AdManager::OnCreate();
    // A component that did not become the shared Instance starts no loads.
    if (Instance != this) return;
    for (platform::Node* shown : {interstitialCard, rewardedCard, bannerStrip})
        if (shown) shown->SetActive(false);
    StartLoad(Kind::Interstitial);
    StartLoad(Kind::Rewarded);
    StartLoad(Kind::Banner);
}

bool& TestAdNetwork::LoadedFlag(Kind kind) {
    return kind == Kind::Interstitial ? interstitialLoaded : kind == Kind::Rewarded ? rewardedLoaded : bannerLoaded;
}

void TestAdNetwork::StartLoad(Kind kind) {
    LoadedFlag(kind) = false;
    platform::RoutineHandle& slot =
        kind == Kind::Interstitial ? interstitialLoad : kind == Kind::Rewarded ? rewardedLoad : bannerLoad;
    // Each kind has its own slot, so restarting one load leaves the other two running.
    BehaviourExtensions::RestartRoutine(*this, slot, LoadRoutine(kind));
}

platform::Routine TestAdNetwork::LoadRoutine(Kind kind) {
    for (;;) {
        co_await platform::WaitForSecondsRealtime{loadDelaySeconds};
        // Read anew after each wait, so switching failToLoad off lets the next attempt succeed.
        if (!failToLoad) break;
        platform::Log(std::string("TestAdNetwork: the ") + KindName(int(kind)) + " ad failed to load");
    }
    LoadedFlag(kind) = true;
}

void TestAdNetwork::ShowInterstitialAd() {
    // Started before the failure check, so a failed show also uses up the loaded ad and fetches
    // another.
    StartLoad(Kind::Interstitial);
    if (failWhileShowing || !interstitialCard) {
        platform::Log("TestAdNetwork: the interstitial ad failed while showing");
        CloseInterstitialAd = true;
        return;
    }
    interstitialCard->SetActive(true);
}

void TestAdNetwork::OnClickCloseInterstitial() {
    if (!InterstitialShowing()) return;
    interstitialCard->SetActive(false);
    CloseInterstitialAd = true;
}

void TestAdNetwork::ShowRewardedAd() {
    StartLoad(Kind::Rewarded);
    if (failWhileShowing || !rewardedCard) {
        platform::Log("TestAdNetwork: the rewarded ad failed while showing");
        CloseRewardedAd = true;
        return;
    }
    rewardedCard->SetActive(true);
    BehaviourExtensions::RestartRoutine(*this, rewardCountdown, RewardCountdownRoutine());
}

platform::Routine TestAdNetwork::RewardCountdownRoutine() {
    // The line changes once a second, not every frame.
    int shownSeconds = -1;
    // With 3 seconds the text reads 3, 2, 1: at 2.4 left the ceiling is still 3. Zero or less
    // grants the reward at once.
    for (float left = rewardSeconds; left > 0; left -= platform::Time::unscaledDeltaTime) {
        int seconds = int(std::ceil(left));
        if (rewardText && seconds != shownSeconds)
            rewardText->SetText("Reward in " + std::to_string(seconds) + " s");
        shownSeconds = seconds;
        co_await platform::NextFrame{};
    }
    // Set before the close, as the contract asks.
    FinishRewardedAd = true;
    if (rewardText) rewardText->SetText("Reward earned: close the ad");
}

void TestAdNetwork::OnClickCloseRewarded() {
    if (!RewardedShowing()) return;
    // The countdown belongs to this component, not the card; left running after an early close, it
    // would still grant the reward.
    BehaviourExtensions::SafeStopRoutine(*this, rewardCountdown);
    rewardedCard->SetActive(false);
    CloseRewardedAd = true;
}

void TestAdNetwork::ShowBannerAdDetail() {
    // A shown banner keeps its loaded flag; only a failed show starts a new load here.
    if (failWhileShowing || !bannerStrip) {
        platform::Log("TestAdNetwork: the banner ad failed while showing");
        StartLoad(Kind::Banner);
        return;
    }
    bannerStrip->SetActive(true);
}

void TestAdNetwork::HideBannerAdDetail() {
    if (bannerStrip) bannerStrip->SetActive(false);
}

}  // namespace standard

REGISTER_COMPONENT(standard::TestAdNetwork, standard::AdManager)
