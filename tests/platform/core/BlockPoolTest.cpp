#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/BlockPool.h"

namespace platform {
namespace {

// Blocks of every class, and some too large for one: aligned (to whole cache lines past one line), apart
// from one another while held, counted while live, and reused once given back.
TEST(BlockPoolTest, BlocksAreAlignedDistinctCountedAndReused) {
    const std::size_t before = BlockPool::LiveBlocks();
    struct Held {
        std::size_t size;
        unsigned char* block;
    };
    std::vector<Held> held;
    for (std::size_t size :
         {std::size_t{1}, std::size_t{8}, std::size_t{16}, std::size_t{17}, std::size_t{280},
          BlockPool::kLargestBlock, BlockPool::kLargestBlock + 1, std::size_t{5000}}) {
        for (int i = 0; i < 40; ++i) {
            auto* block = static_cast<unsigned char*>(BlockPool::Allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
#if !defined(__SANITIZE_ADDRESS__)
            if (size > 64 && size <= BlockPool::kLargestBlock) {
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u) << size;  // whole cache lines
            }
#endif
            std::memset(block, int(held.size() & 0xff), size);  // each block owns all of its bytes
            held.push_back({size, block});
        }
    }
    EXPECT_EQ(BlockPool::LiveBlocks(), before + held.size());
    for (std::size_t i = 0; i < held.size(); ++i)
        for (std::size_t b = 0; b < held[i].size; ++b)
            ASSERT_EQ(held[i].block[b], (i & 0xff)) << held[i].size;
    for (const Held& h : held) BlockPool::Free(h.block, h.size);
    EXPECT_EQ(BlockPool::LiveBlocks(), before);

    void* first = BlockPool::Allocate(24);
    BlockPool::Free(first, 24);
    void* again = BlockPool::Allocate(24);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(again, first);  // the most recently freed block of a class comes back first
#endif
    BlockPool::Free(again, 24);
    BlockPool::Free(nullptr, 24);  // ignored
    EXPECT_EQ(BlockPool::LiveBlocks(), before);
}

// A pooled polymorphic type gives back the block of its most derived type.
TEST(BlockPoolTest, PooledTypesFreeTheirMostDerivedSize) {
    struct Base : Pooled {
        virtual ~Base() = default;
    };
    struct Large : Base {
        char payload[300] = {};
    };
    const std::size_t before = BlockPool::LiveBlocks();
    std::vector<std::unique_ptr<Base>> objects;
    for (int i = 0; i < 100; ++i) {
        objects.push_back(std::make_unique<Large>());
        objects.push_back(std::make_unique<Base>());
    }
    EXPECT_EQ(BlockPool::LiveBlocks(), before + objects.size());
    objects.clear();
    EXPECT_EQ(BlockPool::LiveBlocks(), before);
}

}  // namespace
}  // namespace platform
