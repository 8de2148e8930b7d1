/*
 * Brings files in by one pattern: use the cached copy if it is good, else download in a loop with
 * growing pauses, write the cache and hand over the result. Text travels through the caller's
 * string, a picture through a texture and a video through the cached file itself. The parse load
 * stands apart, with no cache and a fixed number of tries. Each load keeps its progress in its own
 * routine, so loads share only the Instance and its time-outs. The remaining functions are helpers
 * that keep no state.
 */
#include "standard/frame/DataManager.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "platform/assets/AssetDatabase.h"
#include "platform/cache/CacheFile.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Texture.h"
#include "platform/system/Application.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoProbe.h"
#include "standard/frame/SingleInstance.h"

namespace standard {

using platform::CacheFile;
using platform::NextFrame;
using platform::Routine;
using platform::WaitForSeconds;
using platform::WaitForSecondsRealtime;
using platform::WebRequest;
using platform::WebRequestLimits;

// While this is null the plain loads only log an error, and requests keep the time-outs that
// WebRequestLimits gives them.
DataManager* DataManager::Instance = nullptr;

namespace {

bool Offline() {
    return platform::Application::InternetReachability() == platform::NetworkReachability::NotReachable;
}

// The pause before the next try of a failed download: 1 s, then doubling up to the cap, so a server that
// keeps failing is asked about once a minute rather than every second for ever.
float NextPause(float& pause) {
    float now = pause;
    // The pauses run 1, 2, 4, 8, 16, 32 and then stay at 60, since 64 is over the cap.
    pause = std::min(pause * 2, DataManager::kRetryPauseMaxSeconds);
    return now;
}

// The limits of one download of a kind, with the Instance's time-out when there is one.
WebRequestLimits Limits(WebRequestLimits limits, float DataManager::*timeout) {
    // The member pointer lets the three kinds share this code. It is read for each new request, so
    // a changed time-out counts from the next try.
    if (DataManager::Instance) limits.totalTimeoutSeconds = DataManager::Instance->*timeout;
    return limits;
}
WebRequestLimits TextLimits() {
    return Limits(WebRequestLimits::Text(), &DataManager::textTimeoutSeconds);
}
WebRequestLimits ImageLimits() {
    return Limits(WebRequestLimits::Image(), &DataManager::imageTimeoutSeconds);
}
WebRequestLimits VideoLimits() {
    return Limits(WebRequestLimits::Video(), &DataManager::videoTimeoutSeconds);
}

void LogFailure(const WebRequest& request) {
    // A try can also fail after a good download, when the picture does not decode or the cache
    // cannot be written. Those failures log themselves, so an empty error text adds nothing here.
    if (!request.Error().empty()) platform::LogError(request.Error() + " : " + request.Url());
}

// Writes a downloaded file into the cache, its folder first; false, logged, when it cannot.
bool WriteCache(const std::string& localPath, std::string_view bytes) {
    // FindAndCreateFolder has already logged the reason when this returns.
    if (!DataManager::FindAndCreateFolder(localPath)) return false;
    platform::Result<void> written = CacheFile::WriteAtomic(localPath, bytes);
    if (!written) platform::LogError("DataManager: " + written.ErrorMessage());
    return written.Ok();
}

// Two decimal digits, exactly.
bool TwoDigits(std::string_view text, int& value) {
    // The casts are needed because isdigit is undefined for negative char values, which bytes
    // outside ASCII can be.
    if (text.size() != 2 || !std::isdigit((unsigned char)text[0]) || !std::isdigit((unsigned char)text[1]))
        return false;
    value = (text[0] - '0') * 10 + (text[1] - '0');
    return true;
}

platform::Color ScaleValue(platform::Color color, float factor) {
    // Scaling the HSV value keeps hue and saturation, which is scaling red, green and blue alike; done
    // so directly, ratio 0 gives the colour back exactly.
    factor = std::max(factor, 0.0f);
    // A ratio above 1 makes the factor negative, and the clamp turns that into black. The incoming
    // alpha is dropped.
    return {color.r * factor, color.g * factor, color.b * factor, 1};
}

// The plain forms of the loads run them on the Instance; `webUrl` names the load when there is none.
void RunOnInstance(Routine routine, const std::string& webUrl) {
    if (!DataManager::Instance) return platform::LogError("DataManager: no instance to load " + webUrl);
    DataManager::Instance->StartRoutine(std::move(routine));
}

}  // namespace

void DataManager::OnCreate() {
    RegisterInstance(*this, Instance);
}

void DataManager::OnDestroy() {
    ReleaseInstance(*this, Instance);
}

std::string DataManager::GetStringFromLocalText(std::string_view fileName) {
    std::string name(fileName);
    platform::Result<std::string> text = platform::AssetDatabase::LoadText("Data/" + name);
    if (!text) {
        // The Korean text says there is no such file, and the one below that it has no content.
        // The caller gets an empty string in both cases, so only the log tells them apart.
        platform::LogError(name + " : 파일 없음.");
        return {};
    }
    if (text.Value().empty()) {
        platform::LogError(name + " : 내용 없음.");
        return {};
    }
    return std::move(text).Value();
}

int DataManager::MatchName(std::span<const std::string_view> names, std::string_view value) {
    auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) c = char(std::tolower((unsigned char)c));
        return out;
    };
    std::size_t first = value.find_first_not_of(" \t\r\n\v\f");
    std::size_t last = value.find_last_not_of(" \t\r\n\v\f");
    // A blank value has no first visible character and becomes an empty string, which can match
    // only an empty name.
    std::string wanted =
        first == std::string_view::npos ? std::string() : lower(value.substr(first, last - first + 1));
    // With the names Left and Right, the value " right " gives 1. GetEnumFromString casts this
    // position straight to its type, so it suits enumerations whose values count up from 0.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (lower(names[i]) == wanted) return int(i);
    return -1;
}

std::string DataManager::GetFileNameFromUrl(std::string_view url) {
    // The name becomes a file in the cache folder: reduced to a safe one (a plain name stays as it is).
    return CacheFile::SafeName(url);
}

bool DataManager::FindAndCreateFolder(std::string_view localPath) {
    platform::Result<void> made = CacheFile::CreateFolderFor(std::string(localPath));
    if (!made) platform::LogError("DataManager: " + made.ErrorMessage());
    return made.Ok();
}

platform::Result<DateTime> DataManager::GetDateTime(std::string_view text) {
    // When there is no line end, find gives npos and substr takes the whole text; the search for
    // the tab below relies on the same rule.
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a CR LF line end
    std::string_view field = line.substr(0, line.find('\t'));
    auto error = [&] {
        return platform::MakeError("DataManager: \"" + std::string(field) +
                                   "\" is not a date stamp (yy.MM.dd or yy.MM.dd.HH)");
    };
    // A stamp has at most four parts. The fifth slot lets one part too many be stored and counted,
    // so that the count check can turn it down.
    std::string_view parts[5];
    int count = 0;
    for (std::string_view rest = field;; ++count) {
        // Stops at a sixth part, which would be written past the end of the array.
        if (count == 5) return error();
        std::size_t dot = rest.find('.');
        parts[count] = rest.substr(0, dot);
        if (dot == std::string_view::npos) {
            // The break skips the loop's own increment, so the last part is counted here:
            // "24.03.15" ends with 3.
            ++count;
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    int yy, month, day, hour = 0;
    // Three parts are a date; anything else must be a date and an hour.
    if (count != 3 && count != 4) return error();
    // Each part needs both digits, so "24.3.15" is an error. The count check above has to come
    // first, as it ensures that these three parts were filled.
    if (!TwoDigits(parts[0], yy) || !TwoDigits(parts[1], month) || !TwoDigits(parts[2], day)) return error();
    // The fourth part is read only when there is one; a plain date keeps hour 0.
    if (count == 4 && (!TwoDigits(parts[3], hour) || hour > 23)) return error();
    DateTime stamp{yy < 30 ? 2000 + yy : 1900 + yy, month, day, hour, 0, 0};
    // The digit checks alone let a month such as 13 through, hence this further test.
    if (!stamp.IsValid()) return error();
    return stamp;
}

void DataManager::LoadCachedWebText(std::string& result, std::string localPath, std::string webUrl) {
    // Copied first, because webUrl is moved into the routine and the name is still needed for the
    // error message.
    std::string name = webUrl;
    RunOnInstance(LoadCachedWebTextRoutine(result, std::move(localPath), std::move(webUrl)), name);
}

Routine DataManager::LoadCachedWebTextRoutine(std::string& result, std::string localPath,
                                              std::string webUrl) {
    // Emptiness is the signal that the wait below watches, so text left from an earlier load would
    // end it at once.
    result.clear();
    if (CacheFile::Exists(localPath)) {
        platform::Result<std::string> cached = CacheFile::Read(localPath, WebRequestLimits::kTextBodyBytes);
        if (cached) {
            result += cached.Value();
            co_return;
        }
        platform::LogError("DataManager: " + cached.ErrorMessage());  // unreadable: fetched again
    }
    // The download is stepped by the Instance even when this routine runs on another component, so
    // the routine form needs an Instance too once the cache has failed.
    if (!Instance) {
        platform::LogError("DataManager: no instance to load " + webUrl);
        co_return;
    }
    // The two routines meet only in result: the inner one appends the text, and this one looks at
    // it once a frame.
    Instance->StartRoutine(LoadWebTextRoutine(result, webUrl));
    while (result.empty()) co_await NextFrame{};
    // The outcome is ignored on purpose: the caller already has the text, and a failed write only
    // means another download next time.
    WriteCache(localPath, result);
}

Routine DataManager::LoadWebTextRoutine(std::string& result, std::string webUrl) {
    float pause = kRetryPauseSeconds;
    std::optional<WebRequest> request;
    request.emplace(webUrl, TextLimits());
    while (Offline()) co_await WaitForSecondsRealtime{1};
    // The network check is not repeated inside the loop. A connection lost later shows up as a
    // failed try and takes the growing pause.
    for (;;) {
        co_await request->Send();
        if (request->Succeeded()) {
            result += request->Text();
            co_return;
        }
        LogFailure(*request);
        // Frees the failed request before the pause, which can last a minute; the optional exists
        // for this.
        request.reset();
        // This pause runs on scaled time, unlike the offline wait above, so it stretches when the
        // game is slowed.
        co_await WaitForSeconds{NextPause(pause)};
        request.emplace(webUrl, TextLimits());
    }
}

Routine DataManager::LoadWebTextAndParseRoutine(std::string webUrl,
                                                std::function<void(const std::string&)> parseFunction) {
    int tryNum = 0;
    std::optional<WebRequest> request;
    request.emplace(webUrl, TextLimits());
    while (Offline()) co_await WaitForSecondsRealtime{1};
    for (;;) {
        co_await request->Send();
        if (request->Succeeded()) {
            if (parseFunction) parseFunction(std::string(request->Text()));
            co_return;
        }
        ++tryNum;
        LogFailure(*request);
        request.reset();
        // Failed tries follow one another without a pause here, and the 11th ends the load.
        if (tryNum >= kParseAttempts) co_return;
        request.emplace(webUrl, TextLimits());
    }
}

void DataManager::LoadCachedWebImage(std::string localPath, std::string webUrl, platform::RawImage* rawImage,
                                     std::function<void()> finishLoadEvent) {
    std::string name = webUrl;
    RunOnInstance(LoadCachedWebImageRoutine(std::move(localPath), std::move(webUrl), rawImage,
                                            std::move(finishLoadEvent)),
                  name);
}

Routine DataManager::LoadCachedWebImageRoutine(std::string localPath, std::string webUrl,
                                               platform::RawImage* rawImage,
                                               std::function<void()> finishLoadEvent) {
    // Owned by the routine until it is handed to rawImage, so a load that is dropped midway frees
    // it.
    auto texture = std::make_unique<platform::Texture>(kImageTextureSize, kImageTextureSize,
                                                       std::vector<platform::Color32>{});
    auto load = [&](std::string_view bytes) {
        auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // Checking the header first keeps other formats, and error pages sent in place of a
        // picture, away from the decoder.
        if (!CheckPngFile(data)) return false;
        platform::Result<void> loaded = texture->LoadImage(data.data(), data.size(), localPath);
        if (!loaded) platform::LogError("DataManager: " + loaded.ErrorMessage());
        return loaded.Ok();
    };
    bool ready = false;
    if (CacheFile::Exists(localPath)) {
        // A cached file that is no picture, or does not decode, is ignored and the picture fetched again.
        platform::Result<std::string> cached = CacheFile::Read(localPath, WebRequestLimits::kImageBodyBytes);
        // The && keeps Value from being asked of a failed read.
        ready = cached && load(cached.Value());
    }
    // Offline is not asked in this load, so without a network it relies on the growing pause
    // alone.
    float pause = kRetryPauseSeconds;
    while (!ready) {
        WebRequest request(webUrl, ImageLimits());
        co_await request.Send();
        // Only a picture that decodes reaches the cache.
        if (request.Succeeded() && load(request.Text())) {
            // The picture is already in the texture, so a failed cache write does not repeat the
            // download.
            WriteCache(localPath, request.Text());
            break;
        }
        LogFailure(request);
        co_await WaitForSeconds{NextPause(pause)};
    }
    // Set before the event, so that finishLoadEvent finds the picture in place. With no rawImage
    // the texture is thrown away and the load has only filled the cache.
    if (rawImage) rawImage->SetTexture(std::move(texture));
    if (finishLoadEvent) finishLoadEvent();
}

bool DataManager::CheckPngFile(std::span<const std::uint8_t> data) {
    static constexpr std::uint8_t png[] = {137, 80, 78, 71, 13, 10, 26, 10};
    static constexpr std::uint8_t jfif[] = {255, 216, 255, 224, 0, 16, 74, 70, 73, 70};
    auto startsWith = [&](std::span<const std::uint8_t> header) {
        // The size is compared first, so data shorter than a header, or empty, is never read past
        // its end.
        return data.size() >= header.size() && std::equal(header.begin(), header.end(), data.begin());
    };
    if (startsWith(png) || startsWith(jfif)) return true;
    platform::Log("Texture cannot be loaded");
    return false;
}

void DataManager::LoadCachedWebVideo(std::string localPath, std::string webUrl, platform::VideoPlayer* video,
                                     std::function<void()> finishLoadEvent) {
    std::string name = webUrl;
    RunOnInstance(
        LoadCachedWebVideoRoutine(std::move(localPath), std::move(webUrl), video, std::move(finishLoadEvent)),
        name);
}

Routine DataManager::LoadCachedWebVideoRoutine(std::string localPath, std::string webUrl,
                                               platform::VideoPlayer* video,
                                               std::function<void()> finishLoadEvent) {
    // A cached file must open as a video (checked off the main thread); one that does not is fetched
    // again, and a download that does not open is removed rather than kept.
    bool ready = false;
    if (CacheFile::Exists(localPath)) {
        platform::VideoProbe probe(localPath);
        // The routine is suspended until the probe is done, so the frame goes on while the file is
        // opened.
        co_await probe.Wait();
        ready = probe.Outcome().Ok();
        if (!ready) platform::LogError("DataManager: " + probe.Outcome().ErrorMessage());
    }
    float pause = kRetryPauseSeconds;
    while (!ready) {
        WebRequest request(webUrl, VideoLimits());
        co_await request.Send();
        // The write has to succeed as well, unlike for pictures, because the player is given the
        // file and not the bytes in memory.
        if (request.Succeeded() && WriteCache(localPath, request.Text())) {
            request.TakeBody();  // the bytes are on disk; free them before the check
            platform::VideoProbe probe(localPath);
            co_await probe.Wait();
            if (probe.Outcome().Ok()) break;
            platform::LogError("DataManager: " + probe.Outcome().ErrorMessage());
            // With an error code, remove reports a failure instead of throwing. Left in place, the
            // bad file would be found by the next load and probed again for nothing.
            std::error_code ec;
            std::filesystem::remove(localPath, ec);
        } else {
            LogFailure(request);
        }
        co_await WaitForSeconds{NextPause(pause)};
    }
    if (video) video->SetUrl(localPath);
    // One frame is the longest wait here, so finishLoadEvent must not take a prepared player for
    // granted.
    if (!video || !video->isPrepared()) co_await NextFrame{};
    if (finishLoadEvent) finishLoadEvent();
}

platform::Color DataManager::ConvertColorValueInHalf(platform::Color color) {
    // Red, green and blue of 0.8, 0.4 and 0.2 become 0.4, 0.2 and 0.1.
    return ScaleValue(color, 0.5f);
}

platform::Color DataManager::ReduceColorValueByRatio(platform::Color color, float ratio) {
    // The ratio is the share taken away: 0.25 leaves a factor of 0.75, so a channel of 0.8 becomes
    // 0.6.
    return ScaleValue(color, 1 - ratio);
}

}  // namespace standard

REGISTER_COMPONENT(standard::DataManager, platform::Behaviour)
