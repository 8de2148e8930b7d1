/*
 * Registers DeviceDisplay as a Behaviour, which lets scenes create it.
 */
#include "standard/frame/DeviceDisplay.h"

#include "platform/scene/ComponentRegistry.h"

namespace standard {

REGISTER_COMPONENT(DeviceDisplay, Behaviour)

}  // namespace standard
