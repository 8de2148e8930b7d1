#pragma once

#include <string_view>

#include "platform/scene/Behaviour.h"

namespace standard {

/// Whether an app that answers an address scheme is installed (the other phone platform's check).
class IOSInstallChecker : public platform::Behaviour {
public:
    /// True when the platform's installed-app check answers 1 for `schemeName`.
    static bool IsPackageInstalled(std::string_view schemeName);
    bool HasFrameHooks() const override { return false; }
};

}  // namespace standard
