// The memory the physics library allocates from: blocks of a few size classes carved from larger chunks
// and recycled through free lists, so a running simulation whose contact pairs come and go reuses the
// blocks it freed instead of going to the heap every step. Process-wide and never released (blocks may
// still be in use while statics are destroyed). Chunks and blocks too large for a class come from global
// operator new, which is where allocation counting sees them.
#pragma once

#include <cstddef>

namespace platform {

class PhysicsAllocator {
public:
    /// Routes every physics allocation of the process through the pool, reserving one chunk for each size
    /// class up front. Idempotent. Must run before the physics library allocates anything (the physics
    /// world does it when it is made); a program stepping the library directly calls it first.
    static void Install();
    /// True once Install has run.
    static bool Installed();
    /// Chunks and oversized blocks taken from the heap so far.
    static long long HeapAllocations();
    /// Bytes taken from the heap so far (chunks and oversized blocks).
    static std::size_t HeapBytes();
    /// Bytes of the blocks handed out and not yet freed, headers included.
    static std::size_t BytesInUse();
};

}  // namespace platform
