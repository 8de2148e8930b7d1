/*
 * Hands each message to the live captures, then to stderr and the optional log file. The level
 * functions only choose a level; LogAt does the work from state shared across this file: the open
 * log file, the list of captures and the debug switch. A capture is on that list from its
 * construction to its destruction.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

std::FILE* logFile = nullptr;
std::vector<LogCapture*> captures;
#ifdef NDEBUG
bool debugLines = false;
#else
bool debugLines = true;
#endif

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

void LogAt(LogLevel level, std::string_view message) {
    // Without captures the line is echoed; with some, one that asks for echo is enough, and the
    // line is still printed once.
    bool echo = captures.empty();
    for (LogCapture* capture : captures) {
        capture->lines.emplace_back(message);
        echo = echo || capture->echo;
    }
    // Comes after the loop so that captures record debug lines even while their writing is off.
    if (level == LogLevel::Debug && !debugLines) return;
    // The length is passed because a string_view need not end in a null character.
    if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(message.size()), message.data());
    if (logFile) {
        std::fprintf(logFile, "%s%.*s\n", Prefix(level), int(message.size()), message.data());
        // Flushed line by line so that a crash does not lose what was already logged.
        std::fflush(logFile);
    }
}

void LogDebug(std::string_view message) {
    LogAt(LogLevel::Debug, message);
}
void Log(std::string_view message) {
    LogAt(LogLevel::Info, message);
}
void LogWarning(std::string_view message) {
    LogAt(LogLevel::Warning, message);
}
void LogError(std::string_view message) {
    LogAt(LogLevel::Error, message);
}

void SetDebugLines(bool on) {
    debugLines = on;
}
bool DebugLines() {
    return debugLines;
}

bool SetLogFile(const std::string& path) {
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
    if (path.empty()) return true;
    logFile = std::fopen(path.c_str(), "a");
    return logFile != nullptr;
}

LogCapture::LogCapture(bool echo) : echo(echo) {
    captures.push_back(this);
}
LogCapture::~LogCapture() {
    // Removes by address, so captures may end in any order.
    std::erase(captures, this);
}

bool LogCapture::Contains(std::string_view line) const {
    return Count(line) > 0;
}
int LogCapture::Count(std::string_view line) const {
    return int(std::count(lines.begin(), lines.end(), line));
}

}  // namespace platform
