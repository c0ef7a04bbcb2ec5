// Counts the physics library's heap allocations. It allocates through a hook of its own (not
// operator new), so the benchmarks' allocation counter would not see them; installed before
// main, it serves every physics world in the program.
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

std::atomic<uint64_t> gAllocations{0};

void* CountedAlloc(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void CountedFree(void* p) { std::free(p); }

[[maybe_unused]] const bool installed = [] {
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    return true;
}();

}  // namespace

uint64_t PhysicsWorld::libraryAllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

}  // namespace engine
