// Cross-promotion of the maker's other apps: fetches, once per run, the list of those apps from the
// maker's server (Domain/ControllerFolder/file, from the publishing settings), caches it, marks which
// apps are installed here, and chooses which app the house-ad widgets show next and for how long. The
// server's version stamp decides whether the cached list is fresh; the date of the list in the cache is
// kept as "HouseAdNativeYear"/"Month"/"Day"/"Hour", the rotation as "NativeIndex", "NativeShowNum" and
// "NativeClicked". Main thread only.
//
// The list is outside input: ids are checked before any lookup (HouseAdList), videos are cached under safe
// names, and store links are opened only through the application's checked open-address service. The
// list's date is stored only once the list itself is safely in the cache, so a download cut off in one
// run is fetched again in the next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Action.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"
#include "standard/ads/HouseAdNativeData.h"
#include "standard/frame/DateTime.h"

namespace platform {
class RawImage;
class VideoPlayer;
}  // namespace platform

namespace standard {

class HouseAdManager : public platform::Behaviour {
public:
    static HouseAdManager* instance;
    /// Address of the server folder holding the videos (from the list).
    static std::string NativeVideoFolderUrl;
    /// The boost list, or the normal one, holds an app that is not installed.
    static bool HaveToShowNativeBoost;
    static bool HaveToShowNativeNormal;
    /// Boost apps, shown in preference to the normal ones; both in list order.
    static std::vector<HouseAdNativeData> NativeBoostDatas;
    static std::vector<HouseAdNativeData> NativeNormalDatas;
    /// A list has been parsed in this run.
    static bool LoadedNativeData;
    /// The server's version stamp as last fetched.
    static DateTime nativeUpdateDate;
    /// Raised when the web load has ended: with a list, or without one when the stamp could not be read.
    static platform::Action<> LoadNativeDataEndAction;

    template <class V>
    void Fields(V& v) {
        v("nativeVersionTextFile", nativeVersionTextFile);
        v("nativeDataTextFile", nativeDataTextFile);
        v("defaultShowNum", defaultShowNum);
        v("clickedShowNum", clickedShowNum);
    }

    /// Registers (a second manager deactivates its node) and starts with empty lists.
    void OnCreate() override;
    /// Parses the cached list at once when offline, then starts the web load.
    void Start() override;
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    /// The list index of the app to show, and its store link, name and description in the out-values.
    /// `ioHaveToLoad` is the widget's flag: true makes it load the app's video into `video` (on this
    /// manager); it is false afterwards. `image` is not used. Returns 0 and changes nothing while there
    /// is no app to show.
    int32_t LoadNativeData(platform::VideoPlayer* video, platform::RawImage* image, std::string& outStoreLink,
                           std::string& outGameName, std::string& outContents, bool& ioHaveToLoad);
    /// True when the API level cannot be read or is above 20.
    static bool CheckAndroidVersion();

    /// Reads a list text into the lists and flags, replacing what an earlier parse of this run gave.
    static void ParseNativeData(std::string_view text);
    /// True when the cached list may be used: it exists and its stored date is not before the stamp.
    static bool CachedListIsFresh(const DateTime& lastUpdate, const DateTime& stamp, bool cachedListExists);
    /// Domain + "/" + ControllerFolder + "/" + fileName.
    static std::string ServerUrl(std::string_view fileName);
    /// Where the list is cached.
    std::string CachedListPath() const;
    /// Forgets the run's lists, flags, stamp and subscribers (a test's fresh run).
    static void ResetRunState();

    /// File names of the version stamp and of the list on the server; while either is empty the
    /// manager loads nothing (a frame whose app shows no house ads).
    std::string nativeVersionTextFile;
    std::string nativeDataTextFile;
    /// Showings of an app before moving on: not clicked, and clicked.
    int32_t defaultShowNum = 3;
    int32_t clickedShowNum = 6;

private:
    platform::Routine LoadNativeDataRoutine();
    void LoadVideo(const HouseAdNativeData& data, platform::VideoPlayer* video);
    bool ReadCachedList();
    void EndLoad();

    // run-time state, not read from content: the texts being downloaded (they live with the manager, as
    // the downloads that fill them run on it)
    std::string versionText;
    std::string listText;
};

}  // namespace standard
