/*
 * Maps events to names through one table and back by comparing names, so both directions share a
 * spelling.
 */
#include "game/play/PlayEvent.h"

#include <array>

namespace game {

namespace {
// The event's value is the index, so the order must stay that of the enum.
constexpr std::array<std::string_view, 10> kNames = {"stage",    "posing", "startShown", "hint",    "play",
                                                     "progress", "clear",  "fail",       "restart", "end"};
}

std::string_view PlayEventName(PlayEvent event) {
    return kNames[static_cast<std::size_t>(event)];
}

std::optional<PlayEvent> WaitableEvent(std::string_view name) {
    for (PlayEvent e :
         {PlayEvent::Clear, PlayEvent::Fail, PlayEvent::Posing, PlayEvent::Play, PlayEvent::Stage})
        if (PlayEventName(e) == name) return e;
    return std::nullopt;
}

}  // namespace game
