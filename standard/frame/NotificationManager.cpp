/*
 * Only registers the component type, since the class has no code to define.
 */
#include "standard/frame/NotificationManager.h"

#include "platform/scene/ComponentRegistry.h"

REGISTER_COMPONENT(standard::NotificationManager, Component)
