// Application services: open an address, product name, folders, network reachability, frame rate and
// screen sleep, device model and operating system. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/system/NetworkReachability.h"

namespace platform {

class Application {
public:
    /// Starts the desktop's opener with `argv` (program first) without a shell; the default runs
    /// `xdg-open` through fork and exec and does not wait for it.
    using Launcher = std::function<Result<void>(const std::vector<std::string>& argv)>;

    /// Hands `url` to the browser or store app. Only http, https and mailto addresses, and addresses that
    /// start with one of the allowed prefixes, are opened; anything else is refused with a log line. The
    /// address reaches the opener as one argument, whatever it holds.
    static Result<void> OpenURL(std::string_view url);
    /// True when OpenURL would hand `url` on.
    static bool IsAllowedAddress(std::string_view url);
    /// Extra address prefixes (store addresses) that OpenURL accepts besides the three schemes; each
    /// must start with "http://", "https://" or a store's own scheme ("market://", "itms-apps://",
    /// "itms-appss://"); any other is ignored with a warning.
    static void SetAllowedAddressPrefixes(std::vector<std::string> prefixes);
    /// The default launcher: starts `argv` as a detached process (no shell, output to /dev/null); an
    /// error when the program cannot be started.
    static Result<void> StartDetached(const std::vector<std::string>& argv);
    /// Replaces the opener (tests); an empty launcher restores the default.
    static void SetLauncher(Launcher launcher);

    /// The product name of the project file, else "Limber".
    static std::string ProductName();
    /// Folder for files that outlive a run: the settings store's data folder (XDG data home).
    static std::string PersistentDataPath();
    /// Folder for files that may be thrown away: $XDG_CACHE_HOME/limber, else ~/.cache/limber; empty
    /// when no home folder is known.
    static std::string TemporaryCachePath();
    /// The content folder the game's files are read from.
    static std::string StreamingAssetsPath();

    /// Frames per second the windowed backend paces to; 0 or less: as fast as vsync allows.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    /// True keeps the display from dimming or sleeping while the app runs.
    static bool NeverSleep();
    static void SetNeverSleep(bool value);

    /// This machine's reachability: local-area when a non-loopback interface is up and has a route,
    /// else not reachable. The override, when set, answers instead (tests, offline play).
    static NetworkReachability InternetReachability();
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);

    /// The machine's model ("x86_64 PC" on a desktop).
    static std::string DeviceModel();
    /// The operating system, e.g. "Linux 6.1.0-18-amd64 / Debian GNU/Linux 12 (bookworm)".
    static std::string OperatingSystem();

    /// Back to the defaults (a new engine in tests).
    static void Reset();
};

}  // namespace platform
