// The player's worker: opens a video file and decodes its video stream, on a thread of its own, into a
// small ring of RGBA frames (bottom row first, as textures keep them). The main thread takes the frames
// that are due and hands back their buffers; nothing is allocated per frame on either side. Internal to
// platform/video.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Result.h"

namespace platform::detail {

class VideoDecoder {
public:
    /// Frames decoded ahead of the one shown.
    static constexpr int kQueueFrames = 4;
    /// Largest width or height played.
    static constexpr int kMaxSize = 4096;

    enum class Status { Opening, Ready, Failed, Ended };

    /// Starts the worker on `path`; it loops the clip while `looping` is set.
    VideoDecoder(std::string path, bool looping);
    /// Ends the worker and waits for it.
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Opens `path` and decodes its first frame on the calling thread: the content check.
    static Result<void> Probe(const std::string& path);

    /// Ready once the first frame is queued; Ended when a clip that does not loop has no frame left.
    Status GetStatus() const { return status.load(std::memory_order_acquire); }
    /// Why opening or decoding failed (read once Failed).
    std::string Error() const;
    /// Size of the frames (valid from Ready on).
    int Width() const { return width; }
    int Height() const { return height; }
    void SetLooping(bool value) { looping.store(value, std::memory_order_relaxed); }

    /// Clip time of the next queued frame (seconds, growing across loops); false when none is queued.
    bool NextFrameTime(double& time) const;
    bool HasFrame() const {
        double unused;
        return NextFrameTime(unused);
    }
    /// Swaps the next queued frame's pixels with `pixels` (which must hold Width() x Height()) and gives
    /// the buffer that came in back to the worker.
    void TakeFrame(std::vector<Color32>& pixels);

    /// Seconds of processor time the worker has used so far (benchmarks).
    double WorkerCpuSeconds() const;

private:
    struct Frame {
        std::vector<Color32> pixels;
        double time = 0;
    };
    void Run();
    void Fail(std::string message);

    std::string path;
    std::atomic<bool> looping;
    std::atomic<Status> status{Status::Opening};
    int width = 0, height = 0;

    mutable std::mutex mutex;
    std::condition_variable space;  // the worker waits here for a free frame
    Frame ring[kQueueFrames];
    int head = 0;   // next frame the main thread takes
    int count = 0;  // frames queued
    bool stopping = false;
    std::string error;
    std::thread worker;
};

}  // namespace platform::detail
