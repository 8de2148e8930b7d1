// Judging tests at several frame rates: a component that changes what a judge sees before chosen physics
// steps (as physics would move a pose), and the frame lengths the judges are run at. A judge that counts
// physics steps gives its verdict at the same step at every frame length; one that adds frame times does
// not, since its verdict then waits for the end of a frame.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/time/Time.h"

namespace game::testing {

/// Frame lengths of 20, 60 and 144 frames a second: several steps a frame, about one, and many frames
/// with none.
inline constexpr float kFrameLengths[] = {1.0f / 20, 1.0f / 60, 1.0f / 144};

struct StepScript : platform::Behaviour {
    /// Called before each physics step with that step's number counted from `origin` (1 = the first
    /// step after Begin).
    std::function<void(std::int64_t step)> beforeStep;
    std::int64_t origin = 0;

    /// Counts steps from now.
    void Begin() { origin = platform::Time::physicsStepCount; }
    /// Steps since Begin.
    std::int64_t Steps() const { return platform::Time::physicsStepCount - origin; }
    void FixedUpdate() override {
        if (beforeStep) beforeStep(platform::Time::physicsStepCount + 1 - origin);
    }
};

}  // namespace game::testing
