#include "platform/physics/PhysicsAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>

namespace platform {

namespace {

// Block sizes, header included: 32 bytes << class, up to 64 KB. Larger requests (the contact and
// algorithm pools a world reserves once) go to the heap one by one.
constexpr int kClassCount = 12;
constexpr std::size_t kSmallestBlock = 32;
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;
constexpr std::uint32_t kMagic = 0x4C4D4250;
constexpr std::uint32_t kOversized = 0xFFFFFFFF;

// Precedes every block; 16 bytes keep the caller's memory 16-aligned.
struct alignas(16) Header {
    std::uint32_t sizeClass;
    std::uint32_t magic;
    std::uint64_t bytes;  // the block's size, header included
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* freeLists[kClassCount] = {};
    long long heapAllocations = 0;
    std::size_t heapBytes = 0;
    std::size_t bytesInUse = 0;
    bool installed = false;

    static std::size_t BlockBytes(int sizeClass) { return kSmallestBlock << sizeClass; }

    void* FromHeap(std::size_t bytes) {
        ++heapAllocations;
        heapBytes += bytes;
        return ::operator new(bytes);
    }

    // Cuts a fresh chunk into blocks of one class and puts them on its free list.
    void Refill(int sizeClass) {
        std::size_t block = BlockBytes(sizeClass);
        std::size_t count = std::max<std::size_t>(kChunkBytes / block, 2);
        auto* chunk = static_cast<unsigned char*>(FromHeap(block * count));
        for (std::size_t i = count; i-- > 0;) {
            freeLists[sizeClass] = new (chunk + i * block) FreeBlock{freeLists[sizeClass]};
        }
    }

    void* Allocate(std::size_t size) {
        std::size_t needed = size + sizeof(Header);
        int sizeClass = 0;
        while (sizeClass < kClassCount && BlockBytes(sizeClass) < needed) ++sizeClass;
        std::lock_guard lock(mutex);
        // A block is either a free-list link or a header: each is made in place when the block changes role.
        if (sizeClass == kClassCount) {
            bytesInUse += needed;
            return new (FromHeap(needed)) Header{kOversized, kMagic, needed} + 1;
        }
        if (!freeLists[sizeClass]) Refill(sizeClass);
        FreeBlock* block = freeLists[sizeClass];
        freeLists[sizeClass] = block->next;
        bytesInUse += BlockBytes(sizeClass);
        return new (block) Header{std::uint32_t(sizeClass), kMagic, BlockBytes(sizeClass)} + 1;
    }

    void Free(void* memory) {
        if (!memory) return;
        Header* header = static_cast<Header*>(memory) - 1;
        std::lock_guard lock(mutex);
        if (header->magic != kMagic) return;  // not ours: leaking is safer than freeing it wrongly
        header->magic = 0;
        bytesInUse -= header->bytes;
        if (header->sizeClass == kOversized) {
            ::operator delete(header);
            return;
        }
        // The free-list link overwrites the header, so its class is read first.
        std::uint32_t sizeClass = header->sizeClass;
        freeLists[sizeClass] = new (header) FreeBlock{freeLists[sizeClass]};
    }
};

// Never destroyed: the library may free blocks while other statics are torn down.
Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

void* PoolAllocate(std::size_t size) {
    return ThePool().Allocate(size);
}
void PoolFree(void* memory) {
    ThePool().Free(memory);
}

}  // namespace

void PhysicsAllocator::Install() {
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        if (pool.installed) return;
        pool.installed = true;
        // One chunk per class at once, so the first contacts of a running scene find blocks waiting.
        for (int c = 0; c < kClassCount; ++c)
            if (!pool.freeLists[c]) pool.Refill(c);
    }
    btAlignedAllocSetCustom(&PoolAllocate, &PoolFree);
}

bool PhysicsAllocator::Installed() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.installed;
}

long long PhysicsAllocator::HeapAllocations() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.heapAllocations;
}

std::size_t PhysicsAllocator::HeapBytes() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.heapBytes;
}

std::size_t PhysicsAllocator::BytesInUse() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.bytesInUse;
}

}  // namespace platform
