/*
 * Switches the engine's program-wide allocation counter on during static initialization and turns
 * the difference between two readings into per-iteration benchmark counters. A benchmark takes its
 * reading just before the timing loop and reports right after it, since whatever allocates in
 * between is counted.
 */
#include "AllocationCounter.h"

namespace {
// Every benchmark counts from the program's start.
[[maybe_unused]] const bool counting = [] {
    engine::AllocationCounter::SetCounting(true);
    return true;
}();
}  // namespace

namespace bench {

uint64_t AllocationCount() { return engine::AllocationCounter::HeapAllocations(); }

AllocationMark MarkAllocations() { return engine::AllocationCounter::Mark(); }

void ReportAllocationsPerIteration(benchmark::State& state, const AllocationMark& before) {
    // Taken before the counters are touched, because adding an entry to them can itself allocate.
    const AllocationMark made = MarkAllocations() - before;
    // kAvgIterations divides by the iteration count: 300 allocations over 100 iterations show as
    // 3.
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(made.heap), benchmark::Counter::kAvgIterations);
    state.counters["library_allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(made.library), benchmark::Counter::kAvgIterations);
}

void TraceNextAllocations() {
    // Without a positive budget in the environment, tracing is left as it was.
    if (engine::AllocationCounter::TraceBudgetFromEnvironment() > 0) engine::AllocationCounter::SetTracing(true);
}

void ReportAllocationsPerIteration(benchmark::State& state, uint64_t before) {
    state.counters["allocs_per_iter"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace bench
