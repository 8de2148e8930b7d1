// Size-classed free lists for coroutine frames. Memory is taken from the heap in chunks and never given
// back, so a steady game that starts and ends routines reuses the same frames. Main thread only.
#pragma once

#include <cstddef>

namespace platform {

class RoutineFramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
    /// Frames handed out and not yet freed (for tests and benchmarks).
    static std::size_t LiveFrames();
};

}  // namespace platform
