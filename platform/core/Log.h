// Engine log: every line goes to stderr and, once set, to a log file. Tests capture lines because
// several behaviours are defined by the exact line they log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

/// A developer's trace (a press seen, a phone service answered): written out only while debug lines are
/// on, which they are in builds without NDEBUG; captures always record it.
void LogDebug(std::string_view message);
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogAt(LogLevel level, std::string_view message);

/// Turns the writing of debug lines to stderr and the log file on or off.
void SetDebugLines(bool on);
bool DebugLines();

/// Also append every line to `path` (created if absent); an empty path stops file logging.
/// Returns false, and keeps logging to stderr only, when the file cannot be opened.
bool SetLogFile(const std::string& path);

/// While alive, records every logged line (message only, no level prefix). Nested captures each record.
/// `echo` false keeps the captured lines off stderr.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    /// True when some captured line equals `line` exactly.
    bool Contains(std::string_view line) const;
    /// Number of captured lines equal to `line`.
    int Count(std::string_view line) const;
    void Clear() { lines.clear(); }

private:
    friend void LogAt(LogLevel, std::string_view);
    std::vector<std::string> lines;
    bool echo;
};

}  // namespace platform
