#include "standard/ads/HouseAdNative.h"

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/system/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "standard/ads/HouseAdManager.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "standard/util/BehaviourExtensions.h"

namespace standard {

namespace {
void SetShown(platform::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}
}  // namespace

void HouseAdNative::OnCreate() {
    if (video) {
        if (auto* rect = video->GetComponent<platform::RectTransform>()) initVideoPos = rect->AnchoredPosition();
        initVideoScale = video->GetNode().LocalScale().x;
    }
    if (button) button->onClick += [this] { OnClickButton(); };
    endOfLoadToken = HouseAdManager::LoadNativeDataEndAction += [this] { Init(); };
}

void HouseAdNative::OnDisable() {
    // The start-up routine ends here and leaves a loading video off the ad; it holds still until the
    // next ShowAd starts it again (the tree is not changed from inside a deactivation).
    if (videoDetached && video) video->Pause();
}

void HouseAdNative::OnDestroy() {
    HouseAdManager::LoadNativeDataEndAction -= endOfLoadToken;
    endOfLoadToken = 0;
}

void HouseAdNative::Init() {
    GetNode().SetActive(true);
    for (platform::Node* part : {ad, noAd, loadingImage, commingSoonText}) SetShown(part, false);
    if (!HouseAdManager::HaveToShowNativeBoost && !HouseAdManager::HaveToShowNativeNormal) {
        GetNode().SetActive(false);
        return;
    }
    if (!HouseAdManager::LoadedNativeData) {
        SetShown(loadingImage, true);
        return;
    }
    SetShown(ad, true);
    ShowAd();
}

void HouseAdNative::ShowAd() {
    if (!GetNode().ActiveInHierarchy() || !HouseAdManager::instance) return;
    if (contentsIndex != PlayerPrefsManager::NativeIndex()) haveToLoad = true;
    std::string name, contents;
    contentsIndex =
        HouseAdManager::instance->LoadNativeData(video, image, storeLink, name, contents, haveToLoad);
    if (!name.empty() && gameName) gameName->SetText(std::move(name));
    if (video) {
        video->GetNode().SetActive(true);
        BehaviourExtensions::RestartRoutine(*this, playVideoRoutine, PlayVideoRoutine());
    }
    PlayerPrefsManager::NativeShowNum(PlayerPrefsManager::NativeShowNum() + 1);
}

platform::Routine HouseAdNative::PlayVideoRoutine() {
    SetShown(loadingImage, true);
    // Off the ad while it loads, so no empty or stale frame is drawn in it.
    video->GetNode().SetParent(nullptr);
    videoDetached = true;
    video->Play();
    for (float waited = 0; !video->isPrepared(); waited += 0.2f) {
        if (waited >= videoTimeoutSeconds) {
            // A video that never becomes playable (a file that does not decode, a download that never
            // ends) gives up rather than show "loading" for ever.
            platform::LogWarning("HouseAdNative: " + GetNode().Path() + ": the video did not start; showing no ad");
            video->Stop();
            ReattachVideo();
            SetShown(loadingImage, false);
            SetShown(ad, false);
            SetShown(noAd, true);
            co_return;
        }
        video->Play();
        co_await platform::WaitForSecondsRealtime{0.2f};
    }
    SetShown(loadingImage, false);
    ReattachVideo();
    video->playbackSpeed = 1;
}

void HouseAdNative::ReattachVideo() {
    if (!videoDetached || !video) return;
    videoDetached = false;
    platform::Node& node = video->GetNode();
    node.SetParent(ad ? ad : &GetNode(), false);
    if (auto* rect = video->GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition(initVideoPos);
    node.SetLocalScale(platform::vec3(initVideoScale));
}

void HouseAdNative::OnClickButton() {
    if (noAd && noAd->ActiveInHierarchy()) return;
    PlayerPrefsManager::NativeClicked(true);
    if (storeLink.empty()) return;
    // Only through the checked service: the link comes from the network.
    if (auto opened = platform::Application::OpenURL(storeLink); !opened)
        platform::LogWarning("HouseAdNative: the store page cannot be opened: " + opened.ErrorMessage());
}

}  // namespace standard

REGISTER_COMPONENT(standard::HouseAdNative, Behaviour)
