#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/physics/PhysicsWorld.h"

namespace {

std::atomic<uint64_t> gAllocations{0};
std::atomic<int> gTraceLeft{0};
thread_local bool gInTrace = false;

// Writes the return addresses of this allocation to stderr (no allocation on the way), for
// `addr2line -f -C -e stillfire_bench` to name.
void TraceThisAllocation() {
    if (gInTrace || gTraceLeft.load(std::memory_order_relaxed) <= 0) return;
    gInTrace = true;
    gTraceLeft.fetch_sub(1, std::memory_order_relaxed);
    void* frames[16];
    const int n = backtrace(frames, 16);
    static const char kHead[] = "allocation:\n";
    (void)!write(2, kHead, sizeof kHead - 1);
    backtrace_symbols_fd(frames, n, 2);
    gInTrace = false;
}

void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    TraceThisAllocation();
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

}  // namespace

namespace bench {

uint64_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

AllocationMark MarkAllocations() { return {AllocationCount(), engine::PhysicsWorld::libraryAllocationCount()}; }

void ReportAllocationsPerIteration(benchmark::State& state, const AllocationMark& before) {
    ReportAllocationsPerIteration(state, before.heap);
    state.counters["library_allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(engine::PhysicsWorld::libraryAllocationCount() - before.library),
                           benchmark::Counter::kAvgIterations);
}

void TraceNextAllocations() {
    if (const char* n = std::getenv("STILLFIRE_TRACE_ALLOCATIONS")) gTraceLeft.store(std::atoi(n));
}

void ReportAllocationsPerIteration(benchmark::State& state, uint64_t before) {
    state.counters["allocs_per_iter"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace bench

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
