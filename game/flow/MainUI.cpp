/*
 * Registers MainUI as a component whose base is BaseUI, adding no behaviour.
 */
#include "game/flow/MainUI.h"

#include "platform/scene/ComponentRegistry.h"

REGISTER_COMPONENT(game::MainUI, standard::BaseUI)
