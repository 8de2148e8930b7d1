#include "platform/analytics/Analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/CheckedFile.h"
#include "platform/core/Log.h"
#include "platform/core/ShownText.h"
#include "platform/store/SettingsStore.h"

namespace platform {

namespace {

struct State {
    bool initialized = false;
    std::string dir;
};

State& TheState() {
    static State state;
    return state;
}

const char* StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(millis));
    return text;
}

}  // namespace

void Analytics::Initialize() {
    TheState().initialized = true;
}

bool Analytics::IsInitialized() {
    return TheState().initialized;
}

std::string Analytics::LogPath() {
    const std::string& dir = TheState().dir;
    std::filesystem::path folder = dir.empty() ? SettingsStore::DataDir() : dir;
    return (folder / fileName).string();
}

void Analytics::SetDir(std::string dir) {
    TheState().dir = std::move(dir);
}

void Analytics::Reset() {
    TheState().initialized = false;
}

Result<void> Analytics::SendProgressionEvent(ProgressionStatus status, std::string_view name) {
    if (!IsInitialized()) {
        LogWarning("Analytics: progression event " + QuotedText(name) + " sent before Initialize");
        return MakeError("analytics not initialised");
    }
    std::string path = LogPath();
    // dump() replaces invalid UTF-8 rather than throwing, so a name can never stop the game.
    nlohmann::json line = {{"time", UtcNow()},
                           {"event", "progression"},
                           {"status", StatusName(status)},
                           {"name", std::string(name)}};
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (Result<void> appended = CheckedFile::AppendLine(path, text); !appended) {
        std::string message = "Analytics: cannot append the event: " + appended.ErrorMessage();
        LogWarning(message);
        return MakeError(message);
    }
    return {};
}

}  // namespace platform
