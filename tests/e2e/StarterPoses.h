// The scripted poses that clear the starter stages, shared by the end-to-end tests and the game bench.
#pragma once

#include "tests/e2e/GameDriver.h"

namespace game::testing {

/// Stage 1 (check points): the front foot forward into the star on the floor.
inline bool PoseStarterCheckPointStage(GameDriver& game) {
    return game.Drag(BodyPart::FootLeft, platform::vec2(0.3f, 0.15f));
}

}  // namespace game::testing
