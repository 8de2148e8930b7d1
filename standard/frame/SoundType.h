#pragma once

#include "platform/scene/ComponentRegistry.h"

namespace standard {

/// The app's sounds; the value indexes the sound manager's clip and path tables.
enum class SoundType { TickTock = 0, Button = 1, Flap = 2, Ring = 3, Slide = 4, Wall = 5, Count = 6 };
ENUM_NAMES(SoundType, "TickTock", "Button", "Flap", "Ring", "Slide", "Wall", "Count")

}  // namespace standard
