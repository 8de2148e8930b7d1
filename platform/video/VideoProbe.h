// Checks off the main thread that a video file opens and its first frame decodes, for a loader that
// must not keep a file the player cannot play. The check runs on a thread of its own, started with the
// probe; destroying the probe waits for it (a check takes milliseconds).
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "platform/core/Result.h"
#include "platform/time/Routine.h"

namespace platform {

class VideoProbe {
public:
    explicit VideoProbe(std::string path);
    ~VideoProbe();
    VideoProbe(const VideoProbe&) = delete;
    VideoProbe& operator=(const VideoProbe&) = delete;

    bool IsDone() const { return done.load(std::memory_order_acquire); }
    /// Resumes a routine on the first frame on which the check is done.
    WaitUntil Wait() const { return {&IsDoneThunk, this}; }
    /// The check's outcome, an error naming the file when it does not play; read once done.
    const Result<void>& Outcome() const { return outcome; }

private:
    static bool IsDoneThunk(const void* self) { return static_cast<const VideoProbe*>(self)->IsDone(); }

    std::string path;
    Result<void> outcome;
    std::atomic<bool> done{false};
    std::thread worker;
};

}  // namespace platform
