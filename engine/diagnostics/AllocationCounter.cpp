/*
 * Replaces the program's global operator new and delete so that heap allocations can be counted
 * and, for a limited number, traced to stderr. Each form of new passes through one counting step
 * before it reaches malloc or aligned_alloc; the deletes only free. Tracing sits behind counting,
 * so a stack is written only while both switches are on and the trace budget lasts. Callers set
 * the budget and switches, then compare readings of the running total, which is never reset here.
 */
#include "engine/diagnostics/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/physics/PhysicsWorld.h"

namespace {

// Constant-initialized, so an allocation made by another file's static constructor already finds
// valid values. Relaxed order is enough because no other data is published through these atomics.
std::atomic<bool> gCounting{false};
std::atomic<uint64_t> gAllocations{0};
std::atomic<bool> gTracing{false};
std::atomic<int> gTraceLeft{0};
thread_local bool gInTrace = false;

// Writes the return addresses of this allocation to stderr (no allocation on the way).
void TraceThisAllocation() {
    if (gInTrace || !gTracing.load(std::memory_order_relaxed) || gTraceLeft.load(std::memory_order_relaxed) <= 0)
        return;
    // Per thread, so a nested allocation skips tracing instead of recursing, while other threads
    // can still trace. The nested one is still counted.
    gInTrace = true;  // backtrace() may allocate the first time it runs
    gTraceLeft.fetch_sub(1, std::memory_order_relaxed);
    void* frames[16];
    const int n = backtrace(frames, 16);
    static const char kHead[] = "allocation:\n";
    (void)!write(2, kHead, sizeof kHead - 1);
    // Writes straight to the descriptor; backtrace_symbols would return a malloc'd array.
    backtrace_symbols_fd(frames, n, 2);
    gInTrace = false;
}

inline void Count() {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    TraceThisAllocation();
}

void* Allocate(std::size_t size) {
    Count();
    // malloc(0) may return null, which the throwing operators would report as out of memory, so an
    // empty request takes one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Count();
    // Size 20 with alignment 16 gives (20 + 15) / 16 * 16 = 32.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

}  // namespace

namespace engine {

void AllocationCounter::SetCounting(bool on) { gCounting.store(on, std::memory_order_relaxed); }
bool AllocationCounter::counting() { return gCounting.load(std::memory_order_relaxed); }
uint64_t AllocationCounter::HeapAllocations() { return gAllocations.load(std::memory_order_relaxed); }
// The two counts are read one after the other, so another thread's allocation can fall between
// them.
AllocationMark AllocationCounter::Mark() { return {HeapAllocations(), PhysicsWorld::libraryAllocationCount()}; }

int AllocationCounter::TraceBudgetFromEnvironment() {
    const char* n = std::getenv("STILLFIRE_TRACE_ALLOCATIONS");
    // Unset or non-numeric text gives 0, which traces nothing.
    const int budget = n ? std::atoi(n) : 0;
    gTraceLeft.store(budget, std::memory_order_relaxed);
    return budget;
}

void AllocationCounter::SetTracing(bool on) { gTracing.store(on, std::memory_order_relaxed); }
// Threads passing the budget check together can push the counter below zero, which reads as 0.
int AllocationCounter::TraceBudgetLeft() { return std::max(0, gTraceLeft.load(std::memory_order_relaxed)); }

}  // namespace engine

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

// free accepts memory from both malloc and aligned_alloc, so every form can ignore size and
// alignment.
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
