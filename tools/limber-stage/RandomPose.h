// Random poses for measuring how much luck clears a stage: one to three grips, each dragged to a random
// point that its limb can reach from the starting pose, then START.
#pragma once

#include <vector>

#include "game/character/BodyPart.h"
#include "game/play/PlayScript.h"
#include "platform/core/Math.h"

namespace limber {

/// Where a grip starts on the standard model and the points its control can take it to: a disc of
/// `reach` around `pivot` (the shoulder, the hip), or for the fixed-length controls (upper body, head) the
/// upper half of that circle. Positions are the standard model's, relative to the character's feet.
struct GripReach {
    game::BodyPart part;
    platform::vec2 start;
    platform::vec2 pivot;
    float reach;
    bool fixedLength;
};

/// The seven grips of the character.
const std::vector<GripReach>& GripReaches();

/// The script for trial `trial`, draw `draw` (a redraw after a press landed on another grip) of stage
/// `stageNumber`, whose character is the standard model scaled by `modelScale`. The same arguments give
/// the same script.
game::PlayScript RandomPose(int stageNumber, float modelScale, unsigned seed, int trial, int draw);

/// The starting pose: a grip pressed and let go in place, then START.
game::PlayScript StartingPose(int stageNumber);

}  // namespace limber
