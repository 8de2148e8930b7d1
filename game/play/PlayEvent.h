// The things a scripted run reports and waits for, by their names in scripts and event logs.
#pragma once

#include <optional>
#include <string_view>

namespace game {

enum class PlayEvent {
    Stage,       // a stage was loaded (with its number)
    Posing,      // the play screen was shown
    StartShown,  // the start button appeared
    Hint,        // the hint button was pressed
    Play,        // the pose was submitted
    Progress,    // the judge's progress changed (with its value)
    Clear,
    Fail,
    Restart,  // an overlay's next control restarted the game
    End,      // the run ended (with the stored stage number)
};

/// The event's name in logs ("startShown").
std::string_view PlayEventName(PlayEvent event);
/// The event a script may wait for by this name (clear, fail, posing, play, stage); none otherwise.
std::optional<PlayEvent> WaitableEvent(std::string_view name);
/// Clear and fail: the verdicts of an attempt.
inline bool IsResult(PlayEvent event) {
    return event == PlayEvent::Clear || event == PlayEvent::Fail;
}

}  // namespace game
