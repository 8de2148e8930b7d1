#include "game/goals/NpcActor.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace game {

void NpcActor::OnCreate() {
    physicsBody = GetComponent<platform::Rigidbody>();
    startPosition = GetNode().Position();
    startRotation = GetNode().Rotation();
}

void NpcActor::UpdateStanding() {
    if (head) isStanding = head->Position().y > kStandingHeadHeight;
}

void NpcActor::Init() {
    // A kinematic body keeps no motion, and the switch back to dynamic at start begins from rest.
    if (physicsBody) physicsBody->SetKinematic(true);
    GetNode().SetPositionAndRotation(startPosition, startRotation);
}

void NpcActor::StartPlay() {
    if (physicsBody) physicsBody->SetKinematic(false);
}

}  // namespace game

REGISTER_COMPONENT(game::NpcActor, Behaviour)
