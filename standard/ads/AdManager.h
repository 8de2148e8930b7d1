// The one entry point through which game code shows full-screen (interstitial) ads, rewarded ads and the
// banner, whatever ad network serves them. A concrete subclass, one per network, answers the eight
// virtual operations; callers use only the static show operations. The network reports its events by
// setting three flags that the facade polls once per frame on the main thread, so callers' callbacks
// always run inside the frame loop.
//
// Contract for a subclass: it is the only ad component of the scene and keeps the base registration
// (calls AdManager::OnCreate); the three Is...Loaded answers are immediate and true only when an ad can
// be shown at once; it loads, and reloads after each show, by itself; after ShowInterstitialAd it sets
// CloseInterstitialAd once the ad is gone (also when showing failed); after ShowRewardedAd it sets
// FinishRewardedAd when the reward is earned, no later than the frame in which it sets CloseRewardedAd,
// which it sets once the ad is gone (also on failure). It only ever sets the flags to true; the facade
// clears them before each show.
#pragma once

#include <atomic>
#include <functional>
#include <string_view>

#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"

namespace standard {

class AdManager : public platform::Behaviour {
public:
    /// A callback with no argument; an empty one is skipped.
    using Callback = std::function<void()>;

    static AdManager* Instance;

    template <class V>
    void Fields(V& v) {
        v("showFlow", showFlow);
    }

    /// Shows a loaded interstitial; `closeAction` runs once when it has closed, or at once when there is
    /// no ad network or no ad loaded.
    static void ShowInterstitialAd(Callback closeAction);
    /// Shows a loaded rewarded ad; `closeAction` runs when it has closed (at once when none can be
    /// shown), then `finishAction` in the same frame only when the reward was earned. A new request
    /// cancels the previous one's poll, whose callbacks then never run.
    static void ShowRewardedAd(Callback finishAction, Callback closeAction);
    /// Shows the banner as soon as one is loaded, asking again every second of scaled time.
    static void ShowBannerAd();
    /// Hides the banner; a banner request still waiting for a load is not cancelled.
    static void HideBannerAd();

    /// When true, the facade writes its flow messages to the log.
    bool showFlow = false;

protected:
    /// Registers as Instance, or deactivates this node when another ad component holds it. A subclass
    /// that overrides it calls this first.
    void OnCreate() override;
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    // The network's side. The two show operations share their names with the static ones callers use;
    // a subclass that overrides them calls the static ones as AdManager::ShowInterstitialAd(...).
    virtual bool IsInterstitialAdLoaded() = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual bool IsRewardedAdLoaded() = 0;
    virtual void ShowRewardedAd() = 0;
    virtual bool IsBannerAdLoaded() = 0;
    virtual void ShowBannerAdDetail() = 0;
    virtual void HideBannerAdDetail() = 0;

    // Set by the subclass, possibly from the ad network's own threads, and read by the facade on the main
    // thread: a plain bool written and read from two threads is a data race (undefined behaviour), so
    // they are atomic. Sequentially consistent order keeps "reward before close" visible in that order.
    static inline std::atomic<bool> CloseInterstitialAd{false};
    static inline std::atomic<bool> FinishRewardedAd{false};
    static inline std::atomic<bool> CloseRewardedAd{false};

private:
    static void LogFlow(std::string_view message);
    platform::Routine CheckInterstitialAdFinishRoutine(Callback closeAction);
    platform::Routine CheckRewardedAdCloseRoutine(Callback finishAction, Callback closeAction);
    platform::Routine ShowBannerAdRoutine();

    /// The pending poll of the rewarded ad (on Instance).
    static inline platform::RoutineHandle checkRewardedAdCloseRoutine{};
};

}  // namespace standard
