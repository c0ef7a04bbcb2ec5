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

// Adds the counter "allocs_per_iter": allocations since `before`, per benchmark iteration.
void ReportAllocationsPerIteration(benchmark::State& state, uint64_t before);

}  // namespace bench
