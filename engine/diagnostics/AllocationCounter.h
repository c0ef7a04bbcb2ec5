#pragma once
// Counts the program's heap allocations, so that a run, a benchmark or a test can show that a
// frame allocates nothing. It replaces the global operator new, so it lives outside the engine
// library, in the object library stillfire_alloc_count that the program, the benchmarks and the
// test programs link. Counting is off until asked for: while off, an allocation costs one
// relaxed atomic load more than the standard library's own operator new.
// Allocations made with malloc directly (SDL, SQLite, the GL driver) are not seen; the physics
// library's fresh blocks are (they go through its own hook, engine/physics/LibraryAllocations.cpp,
// and are counted whether counting is on or not).
#include <cstdint>

namespace engine {

// Both counts at one moment; the difference of two marks is what was allocated in between.
struct AllocationMark {
    uint64_t heap = 0;     // through operator new while counting was on
    uint64_t library = 0;  // the physics library's fresh blocks

    uint64_t total() const { return heap + library; }
    friend AllocationMark operator-(const AllocationMark& after, const AllocationMark& before) {
        return {after.heap - before.heap, after.library - before.library};
    }
};

class AllocationCounter {
public:
    static void SetCounting(bool on);
    static bool counting();
    static uint64_t HeapAllocations();
    static AllocationMark Mark();

    // With STILLFIRE_TRACE_ALLOCATIONS=N in the environment, the next N counted allocations made
    // while tracing is on print their call stacks to stderr (for `addr2line -f -C -e PROGRAM`):
    // where a steady state still allocates. Returns N (0 without the variable).
    static int TraceBudgetFromEnvironment();
    // Tracing can be paused around what is expected to allocate (a level being built).
    static void SetTracing(bool on);
    // How many of the budget's call stacks are still to be printed.
    static int TraceBudgetLeft();
};

}  // namespace engine
