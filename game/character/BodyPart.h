// The parts of a character that a player or a stage addresses, each tied to one IK control.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/scene/ComponentRegistry.h"

namespace game {

enum class BodyPart : std::int32_t {
    None = 0,
    Body = 1,
    Head = 2,
    UpperBody = 3,
    HandLeft = 4,
    HandRight = 5,
    FootLeft = 6,
    FootRight = 7,
};
ENUM_NAMES(BodyPart, "None", "Body", "Head", "UpperBody", "HandLeft", "HandRight", "FootLeft", "FootRight")

/// The text that the name of a part's handle node contains ("Root" for Body, "Wrist_L" for HandLeft, ...);
/// empty for None and for any value outside Body..FootRight, which every name contains.
std::string_view BodyPartHandleText(BodyPart part);

}  // namespace game
