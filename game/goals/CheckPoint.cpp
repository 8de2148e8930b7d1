/*
 * Init picks the handle to follow, and Measure then tests its planar distance from this node.
 */
#include "game/goals/CheckPoint.h"

#include "game/character/ActorNew.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace game {

void CheckPoint::Init(ActorNew& actor, bool checkingValue) {
    checking = checkingValue;
    target = actor.GetHandle(type);
    // Measure returns early without a handle, so such a point stays outside.
    isInside = false;
}

void CheckPoint::Measure() {
    if (!target || !checking) return;
    offset = GetNode().Position() - target->Position();
    offset.z = 0;
    isInside = glm::length(offset) < radius;
}

}  // namespace game

REGISTER_COMPONENT(game::CheckPoint, Behaviour)
