#include "standard/ads/HouseAdManager.h"

#include "platform/cache/CacheFile.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequestLimits.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/video/VideoPlayer.h"
#include "standard/ads/HouseAdList.h"
#include "standard/ads/HouseAdRotation.h"
#include "standard/frame/DataManager.h"
#include "standard/frame/DeviceManager.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "standard/frame/PublishManager.h"
#include "standard/frame/SingleInstance.h"

namespace standard {

HouseAdManager* HouseAdManager::instance = nullptr;
std::string HouseAdManager::NativeVideoFolderUrl;
bool HouseAdManager::HaveToShowNativeBoost = false;
bool HouseAdManager::HaveToShowNativeNormal = false;
std::vector<HouseAdNativeData> HouseAdManager::NativeBoostDatas;
std::vector<HouseAdNativeData> HouseAdManager::NativeNormalDatas;
bool HouseAdManager::LoadedNativeData = false;
DateTime HouseAdManager::nativeUpdateDate;
platform::Action<> HouseAdManager::LoadNativeDataEndAction;

void HouseAdManager::OnCreate() {
    if (!RegisterInstance(*this, instance)) return;
    // A manager of a newly loaded scene starts a load of its own: nothing of an earlier scene's list
    // stays (the widgets already subscribed to the end of load stay subscribed).
    NativeVideoFolderUrl.clear();
    NativeBoostDatas.clear();
    NativeNormalDatas.clear();
    HaveToShowNativeBoost = HaveToShowNativeNormal = false;
    LoadedNativeData = false;
}

void HouseAdManager::OnDestroy() {
    ReleaseInstance(*this, instance);
}

void HouseAdManager::ResetRunState() {
    NativeVideoFolderUrl.clear();
    HaveToShowNativeBoost = HaveToShowNativeNormal = false;
    NativeBoostDatas.clear();
    NativeNormalDatas.clear();
    LoadedNativeData = false;
    nativeUpdateDate = {};
    LoadNativeDataEndAction.Clear();
}

std::string HouseAdManager::ServerUrl(std::string_view fileName) {
    return PublishManager::Domain() + "/" + PublishManager::ControllerFolder() + "/" + std::string(fileName);
}

std::string HouseAdManager::CachedListPath() const {
    return platform::CacheFile::PathInCache(platform::CacheFile::SafeName(nativeDataTextFile));
}

bool HouseAdManager::CachedListIsFresh(const DateTime& lastUpdate, const DateTime& stamp, bool cachedListExists) {
    return cachedListExists && !(lastUpdate < stamp);
}

void HouseAdManager::ParseNativeData(std::string_view text) {
    HouseAdList list = HouseAdList::Parse(text, PublishManager::AndroidStorePrefix(), [](std::string_view id) {
        return DeviceManager::IsPackageInstalled(id);
    });
    // A second parse in one run (the cached list while offline, then the web's) replaces the first.
    NativeVideoFolderUrl = std::move(list.videoFolderUrl);
    NativeBoostDatas = std::move(list.boost);
    NativeNormalDatas = std::move(list.normal);
    HaveToShowNativeBoost = HouseAdList::AnyNotInstalled(NativeBoostDatas);
    HaveToShowNativeNormal = HouseAdList::AnyNotInstalled(NativeNormalDatas);
}

bool HouseAdManager::ReadCachedList() {
    auto cached = platform::CacheFile::Read(CachedListPath(), platform::WebRequestLimits::kTextBodyBytes);
    if (!cached) {
        platform::LogWarning("HouseAdManager: the cached list cannot be read: " + cached.ErrorMessage());
        return false;
    }
    ParseNativeData(*cached);
    LoadedNativeData = true;
    return true;
}

void HouseAdManager::Start() {
    if (instance != this) return;
    if (nativeVersionTextFile.empty() || nativeDataTextFile.empty()) return;
    if (!DeviceManager::InternetEnabled() && platform::CacheFile::Exists(CachedListPath())) ReadCachedList();
    StartRoutine(LoadNativeDataRoutine());
}

void HouseAdManager::EndLoad() {
    LoadNativeDataEndAction();
}

platform::Routine HouseAdManager::LoadNativeDataRoutine() {
    while (!DeviceManager::InternetEnabled()) co_await platform::WaitForSecondsRealtime{1};

    versionText.clear();
    StartRoutine(DataManager::LoadWebTextRoutine(versionText, ServerUrl(nativeVersionTextFile)));
    while (versionText.empty()) co_await platform::NextFrame{};
    auto stamp = DataManager::GetDateTime(versionText);
    versionText.clear();
    if (!stamp) {
        // Without a stamp there is no telling whether the cache is fresh: the load ends here, and the
        // widgets are told, so they show what an offline start parsed or hide rather than wait for ever.
        platform::LogError("HouseAdManager: the version stamp " + nativeVersionTextFile +
                           " cannot be read: " + stamp.ErrorMessage());
        EndLoad();
        co_return;
    }
    nativeUpdateDate = *stamp;

    const std::string cachePath = CachedListPath();
    if (CachedListIsFresh(PlayerPrefsManager::LastUpdateHouseAdNative(), nativeUpdateDate,
                          platform::CacheFile::Exists(cachePath)) &&
        ReadCachedList()) {
        EndLoad();
        co_return;
    }

    listText.clear();
    StartRoutine(DataManager::LoadWebTextRoutine(listText, ServerUrl(nativeDataTextFile)));
    while (listText.empty()) co_await platform::NextFrame{};
    // The date goes with the file: stored only once the whole list is in the cache, so a run that ends
    // before this point fetches the list again next time instead of keeping an older one as fresh.
    auto folder = platform::CacheFile::CreateFolderFor(cachePath);
    auto written = folder ? platform::CacheFile::WriteAtomic(cachePath, listText) : folder;
    if (written)
        PlayerPrefsManager::UpdateLastHouseAdNativeDate(nativeUpdateDate);
    else
        platform::LogError("HouseAdManager: the list cannot be cached: " + written.ErrorMessage());
    ParseNativeData(listText);
    listText.clear();
    LoadedNativeData = true;
    EndLoad();
}

int32_t HouseAdManager::LoadNativeData(platform::VideoPlayer* video, platform::RawImage* /*image*/,
                                       std::string& outStoreLink, std::string& outGameName, std::string& outContents,
                                       bool& ioHaveToLoad) {
    if ((HaveToShowNativeBoost && NativeBoostDatas.empty()) || (HaveToShowNativeNormal && NativeNormalDatas.empty()))
        return 0;
    // Nothing parsed yet, or every app installed: nothing to show, and the rotation stays as it is.
    if (!HaveToShowNativeBoost && !HaveToShowNativeNormal) return 0;
    const std::vector<HouseAdNativeData>& list = HaveToShowNativeBoost ? NativeBoostDatas : NativeNormalDatas;

    HouseAdRotation::State stored{PlayerPrefsManager::NativeIndex(), PlayerPrefsManager::NativeShowNum(),
                                  PlayerPrefsManager::NativeClicked()};
    HouseAdRotation::Choice choice =
        HouseAdRotation::Next(list, stored, ioHaveToLoad, defaultShowNum, clickedShowNum);
    if (choice.movedOn) {
        PlayerPrefsManager::NativeShowNum(0);
        PlayerPrefsManager::NativeClicked(false);
        PlayerPrefsManager::NativeIndex(choice.index);
    }
    if (!choice.load) return choice.index;

    const HouseAdNativeData& data = list[std::size_t(choice.index)];
    LoadVideo(data, video);
    outStoreLink = data.androidStoreLink;
    outGameName = data.gameName;
    outContents = data.contents;
    ioHaveToLoad = false;
    return choice.index;
}

void HouseAdManager::LoadVideo(const HouseAdNativeData& data, platform::VideoPlayer* video) {
    if (!video || data.videoFileName.empty()) return;
    const bool fullAddress = data.videoFileName.find("http") != std::string::npos;
    std::string address = fullAddress ? data.videoFileName : NativeVideoFolderUrl + "/" + data.videoFileName;
    // The name comes from the list: reduced to a safe file name of the cache folder.
    std::string localPath = platform::CacheFile::PathInCache(platform::CacheFile::SafeName(address));
    // Unprepared until the new clip is in: the widget's start-up waits for this clip, not the last app's,
    // which would otherwise count as prepared and then stop when the new file replaces it.
    video->Stop();
    StartRoutine(DataManager::LoadCachedWebVideoRoutine(std::move(localPath), std::move(address), video, nullptr));
}

bool HouseAdManager::CheckAndroidVersion() {
    int version = 0;
    if (!DeviceManager::GetAndroidVersionNum(version)) return true;
    return version > 20;
}

}  // namespace standard

REGISTER_COMPONENT(standard::HouseAdManager, Behaviour)
