/*
 * Passes the installed-app question to the current phone services by address scheme, where
 * DeviceManager asks by package name.
 */
#include "standard/frame/IOSInstallChecker.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/system/PhoneServices.h"

namespace standard {

bool IOSInstallChecker::IsPackageInstalled(std::string_view schemeName) {
    return platform::PhoneServices::Current().IsSchemeInstalled(schemeName);
}

REGISTER_COMPONENT(IOSInstallChecker, Behaviour)

}  // namespace standard
