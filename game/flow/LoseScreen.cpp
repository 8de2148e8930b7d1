#include "game/flow/LoseScreen.h"

#include "platform/scene/ComponentRegistry.h"

REGISTER_COMPONENT(game::LoseScreen, game::ResultScreen)
