/*
 * Serves block requests from one size-class pool shared by the whole program.
 */
#include "platform/core/BlockPool.h"

#include "platform/core/SizeClassPool.h"

namespace platform {
namespace {

// Initialised at compile time, so static constructors elsewhere can already allocate.
constinit SizeClassPool<16, BlockPool::kLargestBlock> pool;

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    return pool.Allocate(size);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    pool.Free(block, size);
}

std::size_t BlockPool::LiveBlocks() {
    return pool.LiveBlocks();
}

}  // namespace platform
