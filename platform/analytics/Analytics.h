// The analytics service of the phone, stood in for on the desktop: events are appended as one JSON
// line each to analytics.jsonl in the data folder. A write that fails is logged; the game goes on.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };

class Analytics {
public:
    /// File name of the event log inside the data folder.
    static constexpr const char* fileName = "analytics.jsonl";

    /// Starts the service; later calls do nothing. Events sent before it are dropped with a warning.
    static void Initialize();
    static bool IsInitialized();
    /// Appends {"time", "event": "progression", "status", "name"} to the event log; `time` is UTC in
    /// ISO 8601. A failure is logged and returned; callers need not look at it.
    static Result<void> SendProgressionEvent(ProgressionStatus status, std::string_view name);
    /// The event log: the folder set, else the settings store's data folder.
    static std::string LogPath();
    /// Sends to `dir`/analytics.jsonl instead (tests, tools); empty returns to the data folder.
    static void SetDir(std::string dir);
    /// Forgets Initialize (tests).
    static void Reset();
};

}  // namespace platform
