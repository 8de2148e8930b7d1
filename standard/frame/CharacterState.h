#pragma once

namespace standard {

/// A character's state as stored per character (its integer value).
enum class CharacterState { Lock = 0, New = 1, Unlock = 2, Played = 3 };

}  // namespace standard
