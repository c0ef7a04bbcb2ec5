#include "engine/core/Sequence.h"

#include <array>
#include <cstdlib>
#include <new>

namespace engine {

double SequenceClock::gameTime = 0;
double SequenceClock::realTime = 0;
long long SequenceClock::frame = 0;

namespace {

// Coroutine frames in size classes of 64 bytes up to 4 KiB, each class a free list. Frames
// are returned to their list and reused, so steady play allocates nothing for sequences.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClasses>& FreeLists() {
    static std::array<FreeBlock*, kClasses> lists{};
    return lists;
}

std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* SequencePromise::operator new(std::size_t size) {
    std::size_t cls = ClassOf(size);
    if (cls >= kClasses) return ::operator new(size);
    auto& list = FreeLists()[cls];
    if (list) {
        FreeBlock* block = list;
        list = block->next;
        return block;
    }
    return ::operator new((cls + 1) * kClassBytes);
}

void SequencePromise::operator delete(void* p, std::size_t size) {
    std::size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = FreeLists()[cls];
    FreeLists()[cls] = block;
}

}  // namespace engine
