// One step of a play script (see PlayScript).
#pragma once

#include <string>

#include "game/character/BodyPart.h"
#include "game/play/PlayEvent.h"
#include "platform/app/Input.h"
#include "platform/core/Math.h"

namespace game {

struct ScriptStep {
    enum class Kind { Wait, Drag, Tap, Pointer, Key, WaitFor };
    enum class Phase { Down, Move, Up };

    /// Drag length when a script gives none, seconds.
    static constexpr float kDefaultDragSeconds = 0.3f;
    /// How long a waitFor waits when a script gives no timeout, seconds of game time.
    static constexpr float kDefaultTimeoutSeconds = 10;

    Kind kind = Kind::Wait;
    /// 1-based position in the script, for messages.
    int number = 0;
    /// wait: game seconds; drag: length of the move.
    float seconds = 0;
    /// drag: the part, and the world (x, y) its handle's target ends at; relative: how far it moves
    /// from where the handle was at the press, in world units.
    BodyPart part = BodyPart::None;
    platform::vec2 to{0};
    bool relative = false;
    /// tap: the UI element's node name.
    std::string element;
    /// pointer: what the pointer does, and where (pixels of the script's window, y up).
    Phase phase = Phase::Down;
    platform::vec2 at{0};
    /// key: the key pressed and released.
    platform::Key key = platform::Key::None;
    /// waitFor: the event, and the game seconds allowed.
    PlayEvent event = PlayEvent::Clear;
    float timeout = kDefaultTimeoutSeconds;

    /// "step 3 (drag HandLeft)", the way messages name the step.
    std::string Describe() const;
};

}  // namespace game
