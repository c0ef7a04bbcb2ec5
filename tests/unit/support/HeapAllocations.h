#pragma once
// Allocations through operator new anywhere in the test program since it started: a test
// reads it before and after the work it checks (main thread only, as the game is).
#include <cstdint>

namespace tests {
uint64_t HeapAllocations();
}
