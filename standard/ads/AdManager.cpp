#include "standard/ads/AdManager.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "standard/frame/SingleInstance.h"
#include "standard/util/BehaviourExtensions.h"
#include "standard/util/TimeExtensions.h"

namespace standard {

AdManager* AdManager::Instance = nullptr;

void AdManager::OnCreate() {
    RegisterInstance(*this, Instance);
}

void AdManager::OnDestroy() {
    ReleaseInstance(*this, Instance);
}

void AdManager::LogFlow(std::string_view message) {
    if (Instance && Instance->showFlow) platform::Log(message);
}

void AdManager::ShowInterstitialAd(Callback closeAction) {
    LogFlow("ShowInterstitialAd A");
    if (Instance && Instance->IsInterstitialAdLoaded()) {
        LogFlow("ShowInterstitialAd B");
        CloseInterstitialAd = false;
        Instance->ShowInterstitialAd();
        // Not held in a slot: every request keeps its own poll, so two open requests both hear the close.
        // The network's show may have removed the ad component; the poll then has no owner to run on.
        if (Instance) Instance->StartRoutine(Instance->CheckInterstitialAdFinishRoutine(std::move(closeAction)));
        return;
    }
    if (closeAction) closeAction();
}

void AdManager::ShowRewardedAd(Callback finishAction, Callback closeAction) {
    LogFlow("ShowRewardedAd A");
    if (Instance && Instance->IsRewardedAdLoaded()) {
        LogFlow("ShowRewardedAd B");
        CloseRewardedAd = false;
        FinishRewardedAd = false;
        Instance->ShowRewardedAd();
        if (Instance)
            BehaviourExtensions::RestartRoutine(
                *Instance, checkRewardedAdCloseRoutine,
                Instance->CheckRewardedAdCloseRoutine(std::move(finishAction), std::move(closeAction)));
        return;
    }
    if (closeAction) closeAction();
}

void AdManager::ShowBannerAd() {
    if (!Instance) return;
    LogFlow("ShowBannerAd");
    Instance->StartRoutine(Instance->ShowBannerAdRoutine());
}

void AdManager::HideBannerAd() {
    if (Instance) Instance->HideBannerAdDetail();
}

platform::Routine AdManager::CheckInterstitialAdFinishRoutine(Callback closeAction) {
    while (!CloseInterstitialAd) co_await platform::NextFrame{};
    LogFlow("CheckInterstitialAdFinishRoutine");
    if (closeAction) closeAction();
}

platform::Routine AdManager::CheckRewardedAdCloseRoutine(Callback finishAction, Callback closeAction) {
    while (!CloseRewardedAd) co_await platform::NextFrame{};
    LogFlow("CheckRewardedAdCloseRoutine A");
    if (closeAction) closeAction();
    // Read after the close: a network sets the reward first, so a reward it reports no later than
    // the close is seen here, and one set afterwards is ignored.
    if (FinishRewardedAd) {
        LogFlow("CheckRewardedAdCloseRoutine B");
        if (finishAction) finishAction();
    }
}

platform::Routine AdManager::ShowBannerAdRoutine() {
    while (!IsBannerAdLoaded()) co_await TimeExtensions::CachedWait(1);
    LogFlow("ShowBannerAdRoutine");
    ShowBannerAdDetail();
}

}  // namespace standard

REGISTER_COMPONENT(standard::AdManager, Behaviour)
