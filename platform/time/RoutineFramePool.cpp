#include "platform/time/RoutineFramePool.h"

#include <algorithm>
#include <array>
#include <new>

namespace platform {
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 32;  // pooled frames up to 2 KiB; larger ones use the heap directly
constexpr std::size_t kFramesPerChunk = 16;  // the first chunk of a class; later ones double
constexpr std::size_t kMaxChunkBytes = 64 * 1024;
constexpr std::align_val_t kChunkAlignment{64};

struct FreeFrame {
    FreeFrame* next;
};

std::array<FreeFrame*, kClassCount> freeLists{};
std::array<std::size_t, kClassCount> nextChunkFrames{};
std::size_t liveFrames = 0;

std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    ++liveFrames;
    std::size_t c = ClassOf(size);
    if (c >= kClassCount) return ::operator new(size);
    if (!freeLists[c]) {
        // Chunks are line-aligned, so a frame of one class spans as few cache lines as it can; they
        // grow while a class keeps asking (a game that starts many routines gets them in long runs)
        // and are handed out in address order, so routines started together sit together and a pass
        // over them streams through memory.
        std::size_t bytes = (c + 1) * kClassBytes;
        std::size_t frames = std::max(kFramesPerChunk, nextChunkFrames[c]);
        nextChunkFrames[c] = std::max(kFramesPerChunk, std::min(2 * frames, kMaxChunkBytes / bytes));
        auto* chunk = static_cast<char*>(::operator new(bytes * frames, kChunkAlignment));
        for (std::size_t i = frames; i-- > 0;) {
            auto* frame = reinterpret_cast<FreeFrame*>(chunk + i * bytes);
            frame->next = freeLists[c];
            freeLists[c] = frame;
        }
    }
    FreeFrame* frame = freeLists[c];
    freeLists[c] = frame->next;
    return frame;
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    --liveFrames;
    std::size_t c = ClassOf(size);
    if (c >= kClassCount) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeLists[c];
    freeLists[c] = f;
}

std::size_t RoutineFramePool::LiveFrames() { return liveFrames; }

}  // namespace platform
