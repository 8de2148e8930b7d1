// What a stage template must hold for its kind to be played: the player character, a check point set
// (kiss stages too), a second character for the preview, a camera rig with its camera, the NPC of a
// stand stage, and a flying controller's three backgrounds, cape and body. Registered as a content check,
// so a template missing a part fails to load with the file and the part named, both in
// `limber-content check` and in the game, instead of failing while it is played.
#pragma once

#include "platform/core/Result.h"

namespace game {

class Stage;

/// The first missing part of `stage`'s template, as an error; success when nothing is missing.
platform::Result<void> CheckStageContent(const Stage& stage);

}  // namespace game
