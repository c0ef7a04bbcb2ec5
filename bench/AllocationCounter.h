#pragma once
// Counts heap allocations made through operator new anywhere in the benchmark program, so a
// benchmark can show that a per-frame path allocates nothing. Allocations made with malloc
// directly (C libraries) are not seen.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// Allocations through operator new since the program started.
uint64_t AllocationCount();
// With STILLFIRE_TRACE_ALLOCATIONS=N set, the next N allocations print their call stacks to
// stderr: where a benchmark's steady state still allocates.
void TraceNextAllocations();

// Both counts at once: operator new's and the physics library's fresh heap blocks (which go
// through its own hook). Report them per iteration as "allocs_per_iter" and
// "library_allocs_per_iter".
struct AllocationMark {
    uint64_t heap = 0;
    uint64_t library = 0;
};
AllocationMark MarkAllocations();
void ReportAllocationsPerIteration(benchmark::State& state, const AllocationMark& before);

// Adds the counter "allocs_per_iter": allocations since `before`, per benchmark iteration.
void ReportAllocationsPerIteration(benchmark::State& state, uint64_t before);

}  // namespace bench
