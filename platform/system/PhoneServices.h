// The phone's system calls the device services need (package manager, locale, vibrator, Wi-Fi switch,
// the other platform's installed-app check), behind one small interface. The desktop build answers them
// for this machine (DesktopPhoneServices); tests put in their own.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class PhoneServices {
public:
    virtual ~PhoneServices() = default;

    /// The operating-system description the phone reports.
    virtual std::string OperatingSystemDescription() = 0;
    /// Whether an app with this package id is installed; every failure reads as not installed.
    virtual bool IsPackageInstalled(std::string_view packageName) = 0;
    /// Whether an app that answers this address scheme is installed.
    virtual bool IsSchemeInstalled(std::string_view schemeName) = 0;
    /// The two-letter region code of the default locale ("GB"); empty when none is set.
    virtual std::string DefaultLocaleCountry() = 0;
    /// Vibrates for `milliseconds`.
    virtual void Vibrate(long long milliseconds) = 0;
    /// Asks to switch Wi-Fi; false when the platform does not allow it (nothing changes then).
    virtual bool SetWifiEnabled(bool enabled) = 0;

    /// The services in use: the one set, else a process-wide desktop implementation.
    static PhoneServices& Current();
    /// Uses `services` (not owned; must outlive its use); null restores the desktop implementation.
    static void SetCurrent(PhoneServices* services);
};

}  // namespace platform
