// Blocks for small objects made and freed in great numbers on the main thread: scene nodes, components
// and their component lists, from one SizeClassPool (16-byte classes up to kLargestBlock). Building and
// tearing down scenes reuses the same memory, and a teardown costs a pointer write per object instead of
// heap bookkeeping.
#pragma once

#include <cstddef>
#include <new>

namespace platform {

class BlockPool {
public:
    /// Larger requests go to the heap one by one.
    static constexpr std::size_t kLargestBlock = 512;
    /// `size` bytes, 16-aligned; more than 64 bytes take whole 64-byte cache lines. Main thread only.
    static void* Allocate(std::size_t size);
    /// Gives back a block from Allocate; `size` must be the size it was asked for.
    static void Free(void* block, std::size_t size) noexcept;
    /// Blocks handed out and not yet freed (for tests and benchmarks).
    static std::size_t LiveBlocks();
};

/// A standard allocator over BlockPool, for the small lists of pooled objects.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

/// A base whose class-scope new and delete put a type, and every type derived from it, in the pool. A
/// polymorphic type needs a virtual destructor, so that delete hears the size of the most derived type.
/// Over-aligned types go to the heap.
class Pooled {
public:
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { BlockPool::Free(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        (void)size;  // the unsized form: clang declares the sized one only with -fsized-deallocation
        ::operator delete(block, align);
    }

protected:
    Pooled() = default;
    ~Pooled() = default;
};

}  // namespace platform
