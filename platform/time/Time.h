// The engine clock. The engine writes these once per frame; the game may set timeScale and
// fixedDeltaTime. Pausing is timeScale = 0: scaled time and scaled waits freeze, real time runs on.
#pragma once

#include <cstdint>

namespace platform {

struct Time {
    /// Seconds of scaled time since the previous frame (real frame time capped at maximumDeltaTime,
    /// times timeScale). Inside FixedUpdate and physics-step routines it is fixedDeltaTime.
    static inline float deltaTime = 0;
    /// Seconds of real time since the previous frame, uncapped and unscaled.
    static inline float unscaledDeltaTime = 0;
    /// Seconds of scaled time since the engine started.
    static inline double time = 0;
    /// Seconds of unscaled time since the engine started.
    static inline double unscaledTime = 0;
    /// Seconds of real time since the engine started.
    static inline double realtimeSinceStartup = 0;
    /// Multiplies the passage of scaled time; 0 pauses.
    static inline float timeScale = 1;
    /// Seconds of scaled time per physics step.
    static inline float fixedDeltaTime = 0.02f;
    /// Upper bound of one frame's real time as seen by scaled time, in seconds.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    /// Frames begun since the engine started; the first frame is 1.
    static inline std::int64_t frameCount = 0;
    /// Physics steps taken since the engine started.
    static inline std::int64_t physicsStepCount = 0;

    /// Back to the state of a fresh engine (used when an engine is made, so tests start clean).
    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        time = unscaledTime = realtimeSinceStartup = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.0f / 3.0f;
        frameCount = physicsStepCount = 0;
    }
};

}  // namespace platform
