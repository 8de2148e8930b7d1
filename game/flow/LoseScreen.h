// The lose page; nothing in the stage flow shows it, but it is registered, reset and wired like the others.
#pragma once

#include "game/flow/ResultScreen.h"

namespace game {

class LoseScreen : public ResultScreen {};

}  // namespace game
