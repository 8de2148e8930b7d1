// The overlay played on a fail: the wipe closes on the middle of the screen.
#pragma once

#include "game/flow/IrisOverlay.h"

namespace game {

class IrisFailed : public IrisOverlay {};

}  // namespace game
