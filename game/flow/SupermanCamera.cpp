/*
 * Passes EaseToward ten times the physics step, 0.2 for a step of 0.02 s, and adds up the steps in
 * time.
 */
#include "game/flow/SupermanCamera.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

void SupermanCamera::OnCreate() {
    FollowCamera::OnCreate();
    time = 0;
}

void SupermanCamera::ChasePlayer(platform::vec3 targetPosition) {
    float step = platform::Time::fixedDeltaTime;
    time += step;
    EaseToward(targetPosition, step * 10);
}

}  // namespace game

REGISTER_COMPONENT(game::SupermanCamera, game::FollowCamera)
