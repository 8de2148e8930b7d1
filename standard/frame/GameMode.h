// The game's current mode; this app has one.
#pragma once

#include <cstdint>

#include "platform/scene/ComponentRegistry.h"

namespace standard {

enum class GameMode : std::int32_t { Infinity = 0 };
ENUM_NAMES(GameMode, "Infinity")

}  // namespace standard
