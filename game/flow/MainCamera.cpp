/*
 * Switches from EaseToward to Snap once the steps counted in time reach 1.
 */
#include "game/flow/MainCamera.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

void MainCamera::ChasePlayer(platform::vec3 targetPosition) {
    float step = platform::Time::fixedDeltaTime;
    if (time < 1) {
        // With a step of 0.02, t is 0.04 for about 50 calls.
        time += step;
        EaseToward(targetPosition, 2 * step);
    } else {
        Snap(targetPosition);
    }
}

}  // namespace game

REGISTER_COMPONENT(game::MainCamera, game::FollowCamera)
