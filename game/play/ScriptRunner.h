// Plays a script's steps into a ScriptedBackend, frame by frame, as a finger would: drags press on the
// part's grip where the live stage's camera shows it, taps press on the centre of a named UI element.
// Call BeforeFrame before every frame; it queues that frame's events and moves on through the steps.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/play/PlayScript.h"
#include "platform/core/Math.h"
#include "platform/ui/RaycastResult.h"

namespace platform {
class Scene;
}

namespace game {

class PlayEventLog;
class ScriptedBackend;

class ScriptRunner {
public:
    enum class Status { Running, Done, Failed };

    /// `pixelScale` maps the script's window pixels (pointer steps) onto the screen's; `frameSeconds` is
    /// the length of a frame, which sets how many frames a drag's move takes.
    ScriptRunner(const PlayScript& script, ScriptedBackend& input, const PlayEventLog& log,
                 platform::Scene& scene, platform::vec2 pixelScale = platform::vec2(1),
                 float frameSeconds = 1.0f / 60.0f);

    /// Queues the coming frame's events. Done once every step is over; Failed when a step could not be
    /// done or a waitFor saw something else (Failure says what, naming the step).
    Status BeforeFrame();
    const std::string& Failure() const { return failure; }
    /// The step being played (1-based); past the last when done.
    std::size_t StepNumber() const { return current + 1; }
    /// Log entries read so far: those before this are never read again.
    std::size_t EventsRead() const { return eventCursor; }

private:
    enum class Progress { NeedsFrame, Next, Failed };

    Progress Advance(const ScriptStep& step);
    Progress Wait(const ScriptStep& step);
    Progress Drag(const ScriptStep& step);
    Progress Tap(const ScriptStep& step);
    Progress WaitFor(const ScriptStep& step);
    Progress Fail(const ScriptStep& step, const std::string& why);

    const PlayScript& script;
    ScriptedBackend& input;
    const PlayEventLog& log;
    platform::Scene& scene;
    platform::vec2 pixelScale;
    float frameSeconds;

    std::size_t current = 0;
    int frameInStep = 0;  // frames already queued for the current step
    double stepEndTime = 0;
    platform::vec2 from{0}, to{0};
    int moveFrames = 0;
    std::size_t eventCursor = 0;  // log entries before this were seen by an earlier waitFor
    std::string failure;
    std::vector<platform::RaycastResult> hits;
};

}  // namespace game
