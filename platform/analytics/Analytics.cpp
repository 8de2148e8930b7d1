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
    // Kept from one event to the next, so a stage clear's line costs no allocation once warm.
    std::string line;
    std::string pathFrom;  // the folder `path` was worked out from
    std::filesystem::path path, parent;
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

void AppendUtcNow(std::string& out) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(millis));
    out += text;
}

// Printable ASCII other than the quote and backslash stands in a JSON string as it is.
bool IsPlainJsonText(std::string_view text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
    return true;
}

// The event's JSON object, keys in sorted order. A name that needs escaping goes through the JSON
// library, whose dump() replaces invalid UTF-8 rather than throwing, so a name can never stop the game.
void BuildLine(std::string& out, ProgressionStatus status, std::string_view name) {
    out.clear();
    out += R"({"event":"progression","name":)";
    if (IsPlainJsonText(name)) {
        out += '"';
        out += name;
        out += '"';
    } else {
        nlohmann::json quoted = std::string(name);
        out += quoted.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    out += R"(,"status":")";
    out += StatusName(status);
    out += R"(","time":")";
    AppendUtcNow(out);
    out += "\"}\n";
}

// The event log's path, worked out again only when its folder changed.
const std::filesystem::path& CurrentLogPath() {
    State& state = TheState();
    std::string dataDir;
    if (state.dir.empty()) dataDir = SettingsStore::DataDir();
    const std::string& folder = state.dir.empty() ? dataDir : state.dir;
    if (state.path.empty() || folder != state.pathFrom) {
        state.path = Analytics::LogPath();
        state.parent = state.path.parent_path();
        state.pathFrom = folder;
    }
    return state.path;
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
    State& state = TheState();
    const std::filesystem::path& path = CurrentLogPath();
    BuildLine(state.line, status, name);

    std::error_code ec;
    if (!state.parent.empty()) std::filesystem::create_directories(state.parent, ec);
    if (Result<void> appended = CheckedFile::AppendLine(path, state.line); !appended) {
        std::string message = "Analytics: cannot append the event: " + appended.ErrorMessage();
        LogWarning(message);
        return MakeError(message);
    }
    return {};
}

}  // namespace platform
