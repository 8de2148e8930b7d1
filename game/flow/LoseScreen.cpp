/*
 * Registers a type that adds nothing of its own to ResultScreen.
 */
#include "game/flow/LoseScreen.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"

REGISTER_COMPONENT(game::LoseScreen, game::ResultScreen)
