/*
 * Switches one child node on and off; Show and Hide do nothing while there is no hand, and a press
 * hides it again.
 */
#include "game/goals/Tutorial.h"

#include "platform/app/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace game {

void Tutorial::OnCreate() {
    hand = GetNode().Child(0);
}

void Tutorial::Update() {
    if (platform::Input::GetMouseButtonDown(0)) Hide();
}

void Tutorial::Show() {
    if (hand) hand->SetActive(true);
}

void Tutorial::Hide() {
    if (hand) hand->SetActive(false);
}

}  // namespace game

REGISTER_COMPONENT(game::Tutorial, Behaviour)
