/*
 * Passes the duration unchanged to whichever phone services object is current.
 */
#include "standard/frame/Vibration.h"

#include "platform/system/PhoneServices.h"

namespace standard {

void Vibration::Vibrate(int64_t milliseconds) {
    platform::PhoneServices::Current().Vibrate(milliseconds);
}

}  // namespace standard
