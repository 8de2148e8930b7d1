#include "platform/time/RoutineFramePool.h"

#include "platform/core/SizeClassPool.h"

namespace platform {
namespace {

// Frames in whole cache lines, pooled up to 2 KiB; larger ones use the heap directly. Routines started
// together get neighbouring frames, so a pass over them streams through memory.
constinit SizeClassPool<64, 2048> pool;

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    return pool.Allocate(size);
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    pool.Free(frame, size);
}

std::size_t RoutineFramePool::LiveFrames() {
    return pool.LiveBlocks();
}

}  // namespace platform
