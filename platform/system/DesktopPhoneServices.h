// The phone's system calls answered for this desktop machine: installed applications are the desktop
// entries of the XDG data folders, the locale comes from the environment, vibration is logged and
// counted (and felt through a haptic device when one is attached), and Wi-Fi cannot be switched.
#pragma once

#include <string>
#include <vector>

#include "platform/system/PhoneServices.h"

namespace platform {

class DesktopPhoneServices : public PhoneServices {
public:
    DesktopPhoneServices();
    ~DesktopPhoneServices() override;

    /// "Linux <release> / <distribution>" (Application::OperatingSystem).
    std::string OperatingSystemDescription() override;
    /// True when `<packageName>.desktop` is in an applications folder of the XDG data folders. Ids are
    /// dot-separated names of letters, digits, '_' and '-'; anything else is not installed.
    bool IsPackageInstalled(std::string_view packageName) override;
    /// True when some desktop entry says it handles `x-scheme-handler/<schemeName>`.
    bool IsSchemeInstalled(std::string_view schemeName) override;
    /// The region of LC_ALL, else LC_MESSAGES, else LANG ("en_GB.UTF-8" gives "GB").
    std::string DefaultLocaleCountry() override;
    /// Logs "vibrate: <n> ms", counts it, and plays it on the first haptic device if there is one.
    void Vibrate(long long milliseconds) override;
    /// Refused with a log line: a desktop app may not switch the machine's Wi-Fi.
    bool SetWifiEnabled(bool enabled) override;

    /// Vibrations asked for so far.
    int VibrationCount() const { return vibrations; }
    /// Applications folders searched, in order ($XDG_DATA_HOME, then each of $XDG_DATA_DIRS).
    static std::vector<std::string> ApplicationFolders();

private:
    int vibrations = 0;
    void* haptic = nullptr;  // SDL_Haptic, opened on first use
    bool hapticTried = false;
    bool hapticSubsystem = false;
};

}  // namespace platform
