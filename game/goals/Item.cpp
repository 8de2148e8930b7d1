/*
 * Keeps a prop's placement from creation and restores it on Init, world position first and then
 * the local angles.
 */
#include "game/goals/Item.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace game {

void Item::OnCreate() {
    initPosition = GetNode().Position();
    initAngles = GetNode().LocalEulerAngles();
}

void Item::Init() {
    GetNode().SetPosition(initPosition);
    GetNode().SetLocalEulerAngles(initAngles);
}

}  // namespace game

REGISTER_COMPONENT(game::Item, Behaviour)
