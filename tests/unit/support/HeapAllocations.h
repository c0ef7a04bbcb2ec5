#pragma once
// Allocations through operator new anywhere in the test program: a test reads it before and
// after the work it checks (main thread only, as the game is). Backed by the program's
// counting allocator (engine/diagnostics), which counts from the first call on.
#include <cstdint>

#include "engine/diagnostics/AllocationCounter.h"

namespace tests {
inline uint64_t HeapAllocations() {
    engine::AllocationCounter::SetCounting(true);
    return engine::AllocationCounter::HeapAllocations();
}
}  // namespace tests
