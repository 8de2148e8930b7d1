// The analytics service of the phone, stood in for on the desktop: events are appended as one JSON
// line each to analytics.jsonl in the data folder. A write that fails is logged; the game goes on.
// Each line is written whole or not at all (see CheckedFile::AppendLine), so a reader never meets a
// line glued to another.
//
// A consumer must tolerate a repeated event: a stage clear sends its progression event before the
// next "StageNum" is stored (the order the game flow gives), so a game killed between the two plays
// that stage again and sends its event a second time.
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
