// The test program's operator new, counting: so a test can show that a path of steady play
// takes nothing from the heap.
#include "unit/support/HeapAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so allocations made by other files' static constructors are counted too.
std::atomic<uint64_t> gAllocations{0};

void* Allocate(std::size_t size) {
    // Relaxed is enough: the total must be exact, but no other data is ordered by it.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which OrThrow would take for exhausted memory.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc asks: 20 bytes at 16
    // become 32.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

// Only for the throwing forms. The nothrow ones return the null as it is, since an exception
// leaving a noexcept function ends the program.
void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

// Runs over all threads and never goes down, so compare a reading before the code under test with
// one after it.
uint64_t tests::HeapAllocations() { return gAllocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(size, a); }

// free takes blocks from both malloc and aligned_alloc, so every form can ignore its size and
// alignment. The count is left alone: a block taken and released at once still shows.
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
