// Size-classed free lists over chunks taken from the heap and never given back, so a game that keeps
// making and freeing small objects of a few sizes reuses the same memory. Blocks are multiples of
// `ClassBytes`; a block of more than a cache line takes whole lines, so two objects never share one.
// Fresh blocks come in address order (what is made together sits together); freed ones are reused
// first, the warmest on top. Built with AddressSanitizer, every block comes from the heap so that use
// after free is still caught. Main thread only.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIMBER_POOLS_FROM_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LIMBER_POOLS_FROM_HEAP 1
#endif

namespace platform {

template <std::size_t ClassBytes, std::size_t LargestBlock>
class SizeClassPool {
    static_assert(ClassBytes >= 16 && (ClassBytes & (ClassBytes - 1)) == 0, "a power of two, 16 or more");

public:
    constexpr SizeClassPool() = default;
    SizeClassPool(const SizeClassPool&) = delete;
    SizeClassPool& operator=(const SizeClassPool&) = delete;

    void* Allocate(std::size_t size) {
        ++liveBlocks;
        if (FromHeap(size)) return ::operator new(size);
        SizeClass& c = classes[ClassOf(size)];
        if (FreeBlock* block = c.freed) {
            c.freed = block->next;
            return block;
        }
        const std::size_t bytes = BlockBytes(size);
        if (c.fresh == c.end) {
            // Chunks grow while a class keeps asking, so many objects made together get long runs.
            const std::size_t chunk = std::max({c.nextChunkBytes, kFirstChunkBytes, kMinBlocksPerChunk * bytes}) /
                                      bytes * bytes;
            c.nextChunkBytes = std::min(2 * chunk, kMaxChunkBytes);
            c.fresh = static_cast<char*>(::operator new(chunk, std::align_val_t{kLineBytes}));
            c.end = c.fresh + chunk;
        }
        void* block = c.fresh;
        c.fresh += bytes;
        return block;
    }

    /// `size` must be the size the block was asked for.
    void Free(void* block, std::size_t size) noexcept {
        if (!block) return;
        --liveBlocks;
        if (FromHeap(size)) {
            ::operator delete(block);
            return;
        }
        SizeClass& c = classes[ClassOf(size)];
        c.freed = new (block) FreeBlock{c.freed};
    }

    /// Blocks handed out and not yet freed (for tests and benchmarks).
    std::size_t LiveBlocks() const { return liveBlocks; }

private:
    static constexpr std::size_t kLineBytes = 64;
    static constexpr std::size_t kFirstChunkBytes = 16 * 1024;
    static constexpr std::size_t kMaxChunkBytes = 64 * 1024;
    static constexpr std::size_t kMinBlocksPerChunk = 16;
    static constexpr std::size_t kClassCount = LargestBlock / ClassBytes;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct SizeClass {
        FreeBlock* freed = nullptr;
        char* fresh = nullptr;
        char* end = nullptr;
        std::size_t nextChunkBytes = 0;
    };

    static constexpr std::size_t BlockBytes(std::size_t size) {
        const std::size_t unit = size > kLineBytes ? std::max(kLineBytes, ClassBytes) : ClassBytes;
        return size == 0 ? ClassBytes : (size + unit - 1) / unit * unit;
    }
    static constexpr std::size_t ClassOf(std::size_t size) { return BlockBytes(size) / ClassBytes - 1; }
    static constexpr bool FromHeap([[maybe_unused]] std::size_t size) {
#ifdef LIMBER_POOLS_FROM_HEAP
        return true;
#else
        return ClassOf(size) >= kClassCount;
#endif
    }

    std::array<SizeClass, kClassCount> classes{};
    std::size_t liveBlocks = 0;
};

}  // namespace platform
