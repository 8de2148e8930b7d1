#include "game/flow/WinScreen.h"

#include "platform/scene/ComponentRegistry.h"

REGISTER_COMPONENT(game::WinScreen, game::ResultScreen)
