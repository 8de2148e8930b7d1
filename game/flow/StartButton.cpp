/*
 * Switches off the button's node when content calls DisableStartButton by its registered name.
 */
#include "game/flow/StartButton.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace game {

void StartButton::DisableStartButton() {
    GetNode().SetActive(false);
}

}  // namespace game

REGISTER_COMPONENT(game::StartButton, Behaviour)
