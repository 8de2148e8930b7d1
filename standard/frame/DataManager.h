// Loads text that ships with the app and text, pictures and videos from the web through a file cache: a
// cached copy is used when present, otherwise the file is downloaded (retried until it arrives, with a
// pause that grows from 1 s to 60 s between tries), written to the cache atomically and used. Also the
// small helpers the house ads parse their list with: an address's file name, a file's folder, the list's
// date stamp, the picture header check and two colour operations. Every web load is a routine stepped
// once per frame; the plain forms run it on the Instance, the routine forms on the caller's component.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Result.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Routine.h"
#include "standard/frame/DateTime.h"

namespace platform {
class RawImage;
class VideoPlayer;
}  // namespace platform

namespace standard {

class DataManager : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("textTimeoutSeconds", textTimeoutSeconds);
        v("imageTimeoutSeconds", imageTimeoutSeconds);
        v("videoTimeoutSeconds", videoTimeoutSeconds);
    }

    /// Real seconds one download of each kind may take before it counts as failed (and is tried again);
    /// loads read the Instance's values when they send a request.
    float textTimeoutSeconds = 60;
    float imageTimeoutSeconds = 120;
    float videoTimeoutSeconds = 600;

    static DataManager* Instance;
    /// The English name lists of the name pools; never filled here (they stay absent).
    static const std::optional<std::vector<std::string>>& EnglishNamesMake() { return englishNamesMake; }
    static const std::optional<std::vector<std::string>>& EnglishNamesGenerated() {
        return englishNamesGenerated;
    }
    static constexpr std::string_view EnglishNamesMakeFileName = "english_names_make";
    static constexpr std::string_view EnglishNamesGeneratedFileName = "english_names_generated";

    /// Size of the texture a picture load starts with (resized to the picture once decoded).
    static constexpr int kImageTextureSize = 512;
    /// First pause between two tries of a failed download, in seconds of scaled time; it doubles after
    /// each failure up to kRetryPauseMaxSeconds.
    static constexpr float kRetryPauseSeconds = 1;
    static constexpr float kRetryPauseMaxSeconds = 60;
    /// Attempts of the parse load before it gives up.
    static constexpr int kParseAttempts = 11;

    void OnCreate() override;
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    /// The text resource content/Data/<fileName>.txt (or any extension), or "" with a logged error when
    /// it is missing or empty.
    static std::string GetStringFromLocalText(std::string_view fileName);

    /// The first value of T (declaration order) whose name, lower-cased, equals `value` trimmed and
    /// lower-cased; T's first value when none does. T must be an enumeration with ENUM_NAMES.
    template <class T>
    static T GetEnumFromString(std::string_view value) {
        static_assert(std::is_enum_v<T>, "T must be an enumerated type");
        static_assert(platform::NamedEnum<T>, "T needs its names declared with ENUM_NAMES");
        static constexpr auto names = LimberEnumNames(T{});
        int index = MatchName(std::span<const std::string_view>(names.data(), names.size()), value);
        return static_cast<T>(index < 0 ? 0 : index);
    }

    /// Everything after the last "/" of `url` (the whole text when it has none), as a safe file name
    /// (CacheFile::SafeName: no query, fragment or unsafe character, a tag when anything was changed).
    static std::string GetFileNameFromUrl(std::string_view url);
    /// Creates the folder holding the file path `localPath` (with missing parents); false, with a log
    /// line, when it cannot be made.
    static bool FindAndCreateFolder(std::string_view localPath);
    /// The date stamp at the start of a text: the first field (up to a tab) of its first line, as
    /// "yy.MM.dd" or "yy.MM.dd.HH" (years 00-29 are 2000-2029, 30-99 are 1930-1999). An error naming the
    /// field when it does not match (the caller logs it and stops).
    static platform::Result<DateTime> GetDateTime(std::string_view text);

    /// Starts LoadCachedWebTextRoutine on the Instance; `result` is polled by the caller until not empty
    /// and must outlive the load.
    static void LoadCachedWebText(std::string& result, std::string localPath, std::string webUrl);
    /// Fills `result` from the cache file `localPath` when it exists, else from `webUrl` (retried until
    /// a non-empty text arrives), and then writes the cache file.
    static platform::Routine LoadCachedWebTextRoutine(std::string& result, std::string localPath,
                                                      std::string webUrl);
    /// Appends the text at `webUrl` to `result`, retried until it arrives; waits in 1-second steps of
    /// real time while the device reports no network.
    static platform::Routine LoadWebTextRoutine(std::string& result, std::string webUrl);
    /// Downloads the text at `webUrl` and passes it to `parseFunction`; gives up without calling it after
    /// kParseAttempts failures.
    static platform::Routine LoadWebTextAndParseRoutine(
        std::string webUrl, std::function<void(const std::string&)> parseFunction);

    /// Starts LoadCachedWebImageRoutine on the Instance.
    static void LoadCachedWebImage(std::string localPath, std::string webUrl, platform::RawImage* rawImage,
                                   std::function<void()> finishLoadEvent);
    /// Loads a PNG or JPEG picture from the cache file (a bad one is ignored) or else from the web (retried
    /// until a picture arrives, then cached), shows it on `rawImage` (which then owns it; may be null) and
    /// calls `finishLoadEvent` (may be empty).
    static platform::Routine LoadCachedWebImageRoutine(std::string localPath, std::string webUrl,
                                                       platform::RawImage* rawImage,
                                                       std::function<void()> finishLoadEvent);
    /// True when `data` starts with the PNG signature or a JPEG start with a JFIF header; otherwise logs
    /// "Texture cannot be loaded".
    static bool CheckPngFile(std::span<const std::uint8_t> data);

    /// Starts LoadCachedWebVideoRoutine on the Instance.
    static void LoadCachedWebVideo(std::string localPath, std::string webUrl, platform::VideoPlayer* video,
                                   std::function<void()> finishLoadEvent);
    /// Makes sure the video is cached (a cached file that does not open is fetched again), points `video`
    /// at it and calls `finishLoadEvent` once it is prepared or one frame later.
    static platform::Routine LoadCachedWebVideoRoutine(std::string localPath, std::string webUrl,
                                                       platform::VideoPlayer* video,
                                                       std::function<void()> finishLoadEvent);

    /// The colour with its HSV value halved; alpha 1.
    static platform::Color ConvertColorValueInHalf(platform::Color color);
    /// The colour with its HSV value times (1 - ratio); alpha 1.
    static platform::Color ReduceColorValueByRatio(platform::Color color, float ratio);

private:
    static int MatchName(std::span<const std::string_view> names, std::string_view value);

    static inline std::optional<std::vector<std::string>> englishNamesMake;
    static inline std::optional<std::vector<std::string>> englishNamesGenerated;
};

}  // namespace standard
