// Records what a judge raises (progress values, clears, fails) and runs frames until its verdict.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Action.h"

namespace game::testing {

struct VerdictRecorder {
    std::vector<float> progress;
    int clears = 0, fails = 0;

    void Listen(platform::Action<float>& onProgress, platform::Action<>& onClear,
                platform::Action<>& onFail) {
        onProgress += [this](float p) { progress.push_back(p); };
        onClear += [this] { ++clears; };
        onFail += [this] { ++fails; };
    }
    /// Calls `step` (one frame) until a clear or fail, at most `limit` times; returns the frames run.
    int RunToVerdict(const std::function<void()>& step, int limit = 400) {
        int frames = 0;
        for (; clears + fails == 0 && frames < limit; ++frames) step();
        return frames;
    }
};

}  // namespace game::testing
