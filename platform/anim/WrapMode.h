#pragma once

#include "platform/scene/ComponentRegistry.h"

namespace platform {

/// What happens past the end of a clip (and, for curves, outside their keys).
/// Once: a clip stops at its end; a curve holds its end values (as Clamp).
/// Loop: starts again from the beginning. PingPong: runs back and forth.
/// ClampForever: a clip holds its last frame and keeps playing; a curve holds its end values.
enum class WrapMode { Once, Loop, PingPong, ClampForever };
ENUM_NAMES(WrapMode, "Once", "Loop", "PingPong", "ClampForever")

}  // namespace platform
