// Records what a judge raises (progress values, clears, fails) and runs frames until its verdict.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Action.h"
#include "platform/time/Time.h"

namespace game::testing {

struct VerdictRecorder {
    std::vector<float> progress;
    int clears = 0, fails = 0;
    /// The physics step count when the first verdict was raised; -1 before it.
    std::int64_t verdictStep = -1;

    void Listen(platform::Action<float>& onProgress, platform::Action<>& onClear,
                platform::Action<>& onFail) {
        onProgress += [this](float p) { progress.push_back(p); };
        onClear += [this] {
            if (clears + fails == 0) verdictStep = platform::Time::physicsStepCount;
            ++clears;
        };
        onFail += [this] {
            if (clears + fails == 0) verdictStep = platform::Time::physicsStepCount;
            ++fails;
        };
    }
    /// Forgets what was recorded.
    void Reset() {
        progress.clear();
        clears = fails = 0;
        verdictStep = -1;
    }
    /// Calls `step` (one frame) until a clear or fail, at most `limit` times; returns the frames run.
    int RunToVerdict(const std::function<void()>& step, int limit = 1000) {
        int frames = 0;
        for (; clears + fails == 0 && frames < limit; ++frames) step();
        return frames;
    }
};

}  // namespace game::testing
