// The database library's memory. SQLite frees and remakes small blocks at every write (the
// statement's cursors, the pages it changes, an in-memory log), which would mean heap traffic
// in the frame of every coin picked up. Its blocks go through this allocator instead: freed
// blocks are kept in free lists by size class and handed out again, so once the save has been
// written a few times a write takes nothing from the heap, while each write still reaches the
// file before the set returns. Only fresh blocks are counted. Installed before main, before
// the library starts, for every store in the program.
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

// Two classes per power of two (16, 24, 32, 48, ... bytes) up to 1 MiB, so that a page of the
// cache does not take twice its size; larger blocks go to the heap and back.
constexpr int kClasses = 33;
constexpr size_t kSmallest = 16;
// The header keeps the block's class (or its size, for a block of no class) and keeps the
// block as aligned as malloc's.
constexpr size_t kHeader = 16;
constexpr int kUnpooled = -1;

struct Header {
    int sizeClass;
    size_t bytes;  // what the block holds
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
    FreeBlock* next;
};

constexpr size_t CapacityOf(int c) {
    const size_t octave = kSmallest << (c / 2);
    return c % 2 == 0 ? octave : octave + octave / 2;
}

int ClassOf(size_t bytes) {
    for (int c = 0; c < kClasses; ++c)
        if (bytes <= CapacityOf(c)) return c;
    return kUnpooled;
}

std::mutex gLock;
std::array<FreeBlock*, kClasses> gFree{};
std::atomic<uint64_t> gAllocations{0};

Header& HeaderOf(void* block) { return *reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - kHeader); }

void* PooledMalloc(int requested) {
    if (requested <= 0) return nullptr;
    const size_t bytes = static_cast<size_t>(requested);
    const int c = ClassOf(bytes);
    if (c != kUnpooled) {
        std::lock_guard<std::mutex> lock(gLock);
        if (FreeBlock* block = gFree[static_cast<size_t>(c)]) {
            gFree[static_cast<size_t>(c)] = block->next;
            return block;
        }
    }
    const size_t capacity = c == kUnpooled ? bytes : CapacityOf(c);
    auto* raw = static_cast<unsigned char*>(std::malloc(capacity + kHeader));
    if (!raw) return nullptr;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    *reinterpret_cast<Header*>(raw) = {c, capacity};
    return raw + kHeader;
}

void PooledFree(void* block) {
    if (!block) return;
    const Header& header = HeaderOf(block);
    if (header.sizeClass == kUnpooled) {
        std::free(static_cast<unsigned char*>(block) - kHeader);
        return;
    }
    std::lock_guard<std::mutex> lock(gLock);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = gFree[static_cast<size_t>(header.sizeClass)];
    gFree[static_cast<size_t>(header.sizeClass)] = freed;
}

int PooledSize(void* block) { return block ? static_cast<int>(HeaderOf(block).bytes) : 0; }

void* PooledRealloc(void* block, int requested) {
    if (!block) return PooledMalloc(requested);
    const size_t held = HeaderOf(block).bytes;
    if (requested > 0 && static_cast<size_t>(requested) <= held) return block;  // it fits where it is
    void* moved = PooledMalloc(requested);
    if (!moved) return nullptr;
    std::memcpy(moved, block, held);
    PooledFree(block);
    return moved;
}

int PooledRoundup(int requested) {
    const int c = ClassOf(static_cast<size_t>(requested));
    return c == kUnpooled ? (requested + 7) & ~7 : static_cast<int>(CapacityOf(c));
}

int PooledInit(void*) { return SQLITE_OK; }
void PooledShutdown(void*) {}

[[maybe_unused]] const bool installed = [] {
    static const sqlite3_mem_methods methods = {PooledMalloc, PooledFree,     PooledRealloc, PooledSize,
                                                PooledRoundup, PooledInit, PooledShutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}();

}  // namespace

uint64_t KeyValueStore::libraryAllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

}  // namespace engine
