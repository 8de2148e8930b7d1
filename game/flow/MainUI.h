// The game's screen registry: the title, play, win and lose screens, asked for by class.
#pragma once

#include "standard/ui/BaseUI.h"

namespace game {

class MainUI : public standard::BaseUI {};

}  // namespace game
