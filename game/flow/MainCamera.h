// A follow camera that eases in for its first second of physics steps, then stays locked on.
#pragma once

#include "game/flow/FollowCamera.h"

namespace game {

class MainCamera : public FollowCamera {
public:
    /// While `time` < 1: adds one physics step to it and eases by twice the step; then snaps.
    void ChasePlayer(platform::vec3 targetPosition) override;
};

}  // namespace game
