/*
 * Answers the phone's system calls on a desktop from desktop entries, environment variables and
 * SDL haptics. The two installed checks validate their argument, then search the folders of
 * ApplicationFolders() in order and stop at the first match. Vibrate opens the haptic device at
 * its first call and keeps it in the object, and the destructor releases it. The other answers
 * keep no state.
 */
#include "platform/system/DesktopPhoneServices.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/system/Application.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Desktop entries are small; a huge one is not read past this.
constexpr std::streamsize maxEntryBytes = std::streamsize{64} * 1024;
constexpr size_t maxIdBytes = 255;

// Package ids are dotted names; anything that could name another folder is refused before it becomes
// part of a path.
bool IsValidPackageId(std::string_view id) {
    if (id.empty() || id.size() > maxIdBytes || id.front() == '.' || id.back() == '.') return false;
    // Remembers the last character to catch two dots in a row: "com.game.app" passes, "com..app"
    // does not. A slash fails the character test.
    char previous = 0;
    for (char c : id) {
        bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        if (!ok || (c == '.' && previous == '.')) return false;
        previous = c;
    }
    return true;
}

bool IsValidScheme(std::string_view scheme) {
    if (scheme.empty() || scheme.size() > 64 || !std::isalpha(static_cast<unsigned char>(scheme[0])))
        return false;
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

// The region of a POSIX locale name: "en_GB.UTF-8@euro" gives "GB".
std::string RegionOf(std::string_view locale) {
    size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string region;
    for (size_t i = underscore + 1; i < locale.size(); ++i) {
        char c = locale[i];
        if (c == '.' || c == '@') break;
        region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Only two letters count as a region: "es_419" gives three characters and so nothing, and "C"
    // has no underscore at all.
    if (region.size() != 2 || !std::isalpha(static_cast<unsigned char>(region[0])) ||
        !std::isalpha(static_cast<unsigned char>(region[1])))
        return {};
    return region;
}

}  // namespace

DesktopPhoneServices::DesktopPhoneServices() = default;

// The device is closed before its subsystem is shut down, and SDL_QuitSubSystem runs only if the
// matching init succeeded.
DesktopPhoneServices::~DesktopPhoneServices() {
    if (haptic) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic));
    if (hapticSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

std::vector<std::string> DesktopPhoneServices::ApplicationFolders() {
    std::vector<std::string> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {
        folders.push_back((fs::path(dataHome) / "applications").string());
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        folders.push_back((fs::path(home) / ".local" / "share" / "applications").string());
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    // An unset or empty XDG_DATA_DIRS falls back to these two folders; relative entries in the
    // list are skipped below.
    std::string dirs = dataDirs && dataDirs[0] ? dataDirs : "/usr/local/share:/usr/share";
    std::stringstream list(dirs);
    std::string dir;
    while (std::getline(list, dir, ':')) {
        if (!dir.empty() && dir[0] == '/') folders.push_back((fs::path(dir) / "applications").string());
    }
    return folders;
}

std::string DesktopPhoneServices::OperatingSystemDescription() {
    return Application::OperatingSystem();
}

bool DesktopPhoneServices::IsPackageInstalled(std::string_view packageName) {
    if (!IsValidPackageId(packageName)) return false;
    const std::string file = std::string(packageName) + ".desktop";
    for (const std::string& folder : ApplicationFolders()) {
        std::error_code ec;
        // The error_code form does not throw on a missing or unreadable folder; it yields false
        // and the search goes on.
        if (fs::is_regular_file(fs::path(folder) / file, ec)) return true;
    }
    return false;
}

bool DesktopPhoneServices::IsSchemeInstalled(std::string_view schemeName) {
    if (!IsValidScheme(schemeName)) return false;
    const std::string wanted = "x-scheme-handler/" + std::string(schemeName);
    for (const std::string& folder : ApplicationFolders()) {
        std::error_code ec;
        // Entries may lie in subfolders, hence the recursive walk. An error from the walk ends it
        // for this folder only, and the next folder is still searched.
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() != ".desktop" || !it->is_regular_file(ec)) continue;
            std::ifstream in(it->path());
            std::string text(static_cast<size_t>(maxEntryBytes), '\0');
            in.read(text.data(), maxEntryBytes);
            // Cuts the buffer to what was really read; a file that could not be opened leaves it
            // empty.
            text.resize(static_cast<size_t>(in.gcount()));
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line)) {
                if (line.rfind("MimeType=", 0) != 0) continue;
                std::stringstream types(line.substr(9));
                std::string type;
                // Whole entries are compared, so "x-scheme-handler/https" does not answer for
                // "http". The list "text/html;x-scheme-handler/http;" is split at each semicolon
                // and matches on its second part.
                while (std::getline(types, type, ';'))
                    if (type == wanted) return true;
            }
        }
    }
    return false;
}

std::string DesktopPhoneServices::DefaultLocaleCountry() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is not empty decides, even if it names no region: LC_ALL=C with
        // LANG=en_GB.UTF-8 gives an empty string.
        if (value && value[0]) return RegionOf(value);
    }
    return {};
}

void DesktopPhoneServices::Vibrate(long long milliseconds) {
    ++vibrations;
    LogDebug("vibrate: " + std::to_string(milliseconds) + " ms");
    // Set before the attempt, so a failure is remembered too: a device attached later is not
    // looked for again.
    if (!hapticTried) {
        hapticTried = true;
        hapticSubsystem = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
        if (hapticSubsystem && SDL_NumHaptics() > 0) {
            SDL_Haptic* device = SDL_HapticOpen(0);
            if (device && SDL_HapticRumbleInit(device) == 0) {
                // Kept only when rumble could be set up; otherwise the device is closed and
                // `haptic` stays null, which turns playing off.
                haptic = device;
            } else if (device) {
                SDL_HapticClose(device);
            }
        }
    }
    if (haptic && milliseconds > 0) {
        // Capped at 10 seconds, so 25000 plays as 10000; the cap also keeps the value within
        // Uint32. Zero or negative lengths are counted and logged but not played.
        Uint32 length = milliseconds > 10000 ? 10000u : static_cast<Uint32>(milliseconds);
        SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic), 0.75f, length);
    }
}

bool DesktopPhoneServices::SetWifiEnabled(bool enabled) {
    LogWarning(std::string("Wi-Fi switch: cannot switch Wi-Fi ") + (enabled ? "on" : "off") +
               " from a desktop app; nothing changed");
    return false;
}

}  // namespace platform
