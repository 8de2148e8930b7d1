// An ad network for development and tests, drawn by the game's own UI: a full-screen card that says it
// is a test ad (interstitial), the same with a reward countdown (rewarded), and a strip at the bottom
// (banner). It meets the AdManager contract the way a real network must, so it is also the model for
// one: each kind loads after `loadDelaySeconds` of real time, reloads as soon as one is shown, and the
// close flags are set whenever an ad is gone, including when showing fails. `failToLoad` keeps every
// load failing (retried each delay); `failWhileShowing` makes each show fail at once. Real time, because
// games pause their scaled clock while an ad covers them.
#pragma once

#include "platform/scene/Node.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"
#include "standard/ads/AdManager.h"

namespace standard {

class TestAdNetwork : public AdManager {
public:
    template <class V>
    void Fields(V& v) {
        AdManager::Fields(v);
        v("loadDelaySeconds", loadDelaySeconds);
        v("rewardSeconds", rewardSeconds);
        v("failToLoad", failToLoad);
        v("failWhileShowing", failWhileShowing);
        v("interstitialCard", interstitialCard);
        v("rewardedCard", rewardedCard);
        v("rewardText", rewardText);
        v("bannerStrip", bannerStrip);
    }
    template <class M>
    void Methods(M& m) {
        m("OnClickCloseInterstitial", &TestAdNetwork::OnClickCloseInterstitial);
        m("OnClickCloseRewarded", &TestAdNetwork::OnClickCloseRewarded);
    }

    /// The interstitial card's close control: the ad is gone.
    void OnClickCloseInterstitial();
    /// The rewarded card's close control: the ad is gone, with the reward if its time had passed.
    void OnClickCloseRewarded();

    bool InterstitialShowing() const { return interstitialCard && interstitialCard->ActiveSelf(); }
    bool RewardedShowing() const { return rewardedCard && rewardedCard->ActiveSelf(); }
    bool BannerShowing() const { return bannerStrip && bannerStrip->ActiveSelf(); }

    /// Seconds of real time from the start of a load (at creation, after each show, after a failed
    /// load) until the ad is ready; 0 or less: ready on the next frame.
    float loadDelaySeconds = 1;
    /// Seconds of real time a rewarded ad must stay open before it grants the reward.
    float rewardSeconds = 3;
    bool failToLoad = false;
    bool failWhileShowing = false;
    platform::Node* interstitialCard = nullptr;
    platform::Node* rewardedCard = nullptr;
    /// The rewarded card's countdown line; may be absent.
    platform::Text* rewardText = nullptr;
    platform::Node* bannerStrip = nullptr;

protected:
    void OnCreate() override;
    bool IsInterstitialAdLoaded() override { return interstitialLoaded; }
    void ShowInterstitialAd() override;
    bool IsRewardedAdLoaded() override { return rewardedLoaded; }
    void ShowRewardedAd() override;
    bool IsBannerAdLoaded() override { return bannerLoaded; }
    void ShowBannerAdDetail() override;
    void HideBannerAdDetail() override;

private:
    enum class Kind { Interstitial, Rewarded, Banner };
    platform::Routine LoadRoutine(Kind kind);
    platform::Routine RewardCountdownRoutine();
    bool& LoadedFlag(Kind kind);
    void StartLoad(Kind kind);

    // run-time state, not read from content
    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
    bool bannerLoaded = false;
    platform::RoutineHandle interstitialLoad;
    platform::RoutineHandle rewardedLoad;
    platform::RoutineHandle bannerLoad;
    platform::RoutineHandle rewardCountdown;
};

}  // namespace standard
