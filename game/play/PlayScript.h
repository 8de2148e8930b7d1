// A play script: the JSON file that scripted runs, proofs and recordings share. It names an optional
// window size and stage number and a list of steps:
//   { "wait": s }  { "drag": part, "to": [x, y], "seconds": s }  { "tap": name }
//   { "pointer": "down" | "move" | "up", "at": [x, y] }  { "key": "back" }  { "waitFor": event, "timeout": s
//   }
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/ScriptStep.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace game {

struct PlayScript {
    struct WindowSize {
        int width = 0;
        int height = 0;
    };
    /// The screen the script's pixel positions are measured on; none: the project's window size.
    std::optional<WindowSize> window;
    /// Stored as "StageNum" before the scene starts; none: the data folder's own.
    std::optional<int> stage;
    std::vector<ScriptStep> steps;

    /// Largest size of a script file read.
    static constexpr std::size_t kMaxFileBytes = 4 << 20;

    /// Reads a script; errors begin with `source` and name the step at fault.
    static platform::Result<PlayScript> Parse(std::string_view source, std::string_view text);
    /// Reads the script file at `path`.
    static platform::Result<PlayScript> Load(const std::string& path);
    /// The script as JSON that Parse reads back to the same steps, one step a line.
    std::string ToJson() const;
};

}  // namespace game
