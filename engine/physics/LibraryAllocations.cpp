// The physics library's memory. Bullet frees and remakes some arrays every step (the
// predictive contacts of continuous collision, pairs of bodies whose layer changed), which
// would mean heap traffic in every frame of a fight. Its blocks go through this hook instead:
// freed blocks are kept in free lists by size class and handed out again, so once a fight has
// warmed up the library takes nothing more from the heap. Only fresh blocks are counted.
// Installed before main, it serves every physics world in the program.
#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Size classes of powers of two from 32 bytes to 1 MiB; larger blocks go to the heap and back.
constexpr int kClasses = 16;
constexpr size_t kSmallest = 32;
// The header keeps the class of a block so that a free knows where it goes; 16 bytes keep the
// block as aligned as malloc's (Bullet aligns further itself).
constexpr size_t kHeader = 16;
constexpr int kUnpooled = -1;

struct FreeBlock {
    FreeBlock* next;
};

std::mutex gLock;
std::array<FreeBlock*, kClasses> gFree{};
std::atomic<uint64_t> gAllocations{0};

int ClassOf(size_t size) {
    size_t capacity = kSmallest;
    for (int c = 0; c < kClasses; ++c, capacity *= 2)
        if (size <= capacity) return c;
    return kUnpooled;
}

void* PooledAlloc(size_t size) {
    const int c = ClassOf(size);
    if (c != kUnpooled) {
        std::lock_guard<std::mutex> lock(gLock);
        if (FreeBlock* block = gFree[static_cast<size_t>(c)]) {
            gFree[static_cast<size_t>(c)] = block->next;
            return block;
        }
    }
    const size_t bytes = c == kUnpooled ? size : kSmallest << c;
    auto* raw = static_cast<unsigned char*>(std::malloc(bytes + kHeader));
    if (!raw) return nullptr;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    *reinterpret_cast<int*>(raw) = c;
    return raw + kHeader;
}

void PooledFree(void* p) {
    if (!p) return;
    unsigned char* raw = static_cast<unsigned char*>(p) - kHeader;
    const int c = *reinterpret_cast<int*>(raw);
    if (c == kUnpooled) {
        std::free(raw);
        return;
    }
    std::lock_guard<std::mutex> lock(gLock);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = gFree[static_cast<size_t>(c)];
    gFree[static_cast<size_t>(c)] = block;
}

// Free blocks of every class up to 256 KiB from the start, many of the small ones: a busy
// fight keeps hundreds of the library's small arrays alive at once (the predictive contacts
// of the bullets' continuous collision above all), and each new peak would otherwise take a
// fresh block in the middle of play. The busy fight's test of allocations needed 256 of each
// small class (64 were not enough). About 2 MiB, taken once at start.
constexpr int kPrimedClasses = 14;       // 32 bytes .. 256 KiB
constexpr int kSmallClasses = 8;         // up to 4 KiB: many arrays at once
constexpr int kSmallBlocksPrimed = 256;

[[maybe_unused]] const bool installed = [] {
    btAlignedAllocSetCustom(PooledAlloc, PooledFree);
    std::array<void*, kSmallBlocksPrimed> blocks{};
    for (int c = 0; c < kPrimedClasses; ++c) {
        const int count = c < kSmallClasses ? kSmallBlocksPrimed : 1;
        for (int i = 0; i < count; ++i) blocks[static_cast<size_t>(i)] = PooledAlloc(kSmallest << c);
        for (int i = 0; i < count; ++i) PooledFree(blocks[static_cast<size_t>(i)]);
    }
    return true;
}();

}  // namespace

uint64_t PhysicsWorld::libraryAllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

}  // namespace engine
