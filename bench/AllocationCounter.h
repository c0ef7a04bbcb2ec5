#pragma once
// The benchmarks' allocation counters, read from the program-wide counter
// (engine/diagnostics/AllocationCounter.h), which the benchmark program turns on at start.
// Allocations made with malloc directly (C libraries) are not seen.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/diagnostics/AllocationCounter.h"

namespace bench {

// Allocations through operator new since the program started.
uint64_t AllocationCount();
// With STILLFIRE_TRACE_ALLOCATIONS=N set, the next N allocations print their call stacks to
// stderr: where a benchmark's steady state still allocates.
void TraceNextAllocations();

// Both counts at once: operator new's and the physics library's fresh heap blocks (which go
// through its own hook). Report them per iteration as "allocs_per_iter" and
// "library_allocs_per_iter".
using AllocationMark = engine::AllocationMark;
AllocationMark MarkAllocations();
void ReportAllocationsPerIteration(benchmark::State& state, const AllocationMark& before);

// Adds the counter "allocs_per_iter": allocations since `before`, per benchmark iteration.
void ReportAllocationsPerIteration(benchmark::State& state, uint64_t before);

}  // namespace bench
