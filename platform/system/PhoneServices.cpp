/*
 * Gives out the phone services in use: the object passed to SetCurrent, which is not owned here,
 * or after null a shared DesktopPhoneServices built on first need.
 */
#include "platform/system/PhoneServices.h"

#include "platform/system/DesktopPhoneServices.h"

namespace platform {

namespace {
PhoneServices*& Override() {
    static PhoneServices* services = nullptr;
    return services;
}
}  // namespace

PhoneServices& PhoneServices::Current() {
    if (PhoneServices* services = Override()) return *services;
    static DesktopPhoneServices desktop;
    return desktop;
}

void PhoneServices::SetCurrent(PhoneServices* services) {
    Override() = services;
}

}  // namespace platform
