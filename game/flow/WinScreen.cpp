/*
 * Registers WinScreen as a component whose base is ResultScreen.
 */
#include "game/flow/WinScreen.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"

REGISTER_COMPONENT(game::WinScreen, game::ResultScreen)
