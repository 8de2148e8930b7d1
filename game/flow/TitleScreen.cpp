/*
 * Raises onStartButton on a click and on being shown; Show activates the node first, so a listener
 * that hides the title has the last word.
 */
#include "game/flow/TitleScreen.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

namespace game {

void TitleScreen::OnCreate() {
    if (startButton) startButton->onClick += [this] { OnClickStartButton(); };
}

void TitleScreen::Show() {
    GetNode().SetActive(true);
    onStartButton();
}

void TitleScreen::OnClickStartButton() {
    onStartButton();
}

}  // namespace game

REGISTER_COMPONENT(game::TitleScreen, standard::BaseScreen)
