/*
 * Turns a click on the next button into onNextButton, leaving what follows to the listeners;
 * without a button nothing is wired.
 */
#include "game/flow/ResultScreen.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

namespace game {

void ResultScreen::OnCreate() {
    if (nextButton) nextButton->onClick += [this] { OnClickNextButton(); };
}

void ResultScreen::Show() {
    GetNode().SetActive(true);
}

}  // namespace game

REGISTER_COMPONENT(game::ResultScreen, standard::BaseScreen)
