// A follow camera for the flying stage: always eases (ten times the physics step per step), never snaps.
#pragma once

#include "game/flow/FollowCamera.h"

namespace game {

class SupermanCamera : public FollowCamera {
public:
    /// Starts its easing clock at 0.
    void OnCreate() override;
    void ChasePlayer(platform::vec3 targetPosition) override;
};

}  // namespace game
