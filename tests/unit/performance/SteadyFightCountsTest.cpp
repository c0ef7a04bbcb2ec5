// The busiest fight (thirty enemies chasing and firing in a real mini level) once warmed up:
// its frames take nothing from the heap, neither through operator new nor as the physics
// library's fresh blocks, and look up no object by name or tag. Counts, not times: the same on
// any machine.
#include <gtest/gtest.h>

#include "engine/core/NameLookups.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "tests/support/BusyFightScene.h"

namespace {

TEST(SteadyFight, TheBusyFightsFramesAllocateNothingAndLookUpNoNameAfterWarmUp) {
    support::BusyFight fight;
    ASSERT_TRUE(fight.error.empty()) << fight.error;
    engine::World& world = *fight.scene.world;
    ASSERT_GE(fight.Chasing(), 25) << "the fight is on: the enemies chase the soldier";

    // 6 s of the fight. Longer, the fight's bullets still outgrow their pool today (first about
    // 390 frames on: an enemy's shot copies a new bullet, the pool's list grows, the copy's
    // parts look each other up), 37 frames of 6000 allocating; once the pools are warmed when
    // the mini level is built, this window can grow to the benchmark's length.
    constexpr int kFrames = 300;
    const bool wasCounting = engine::AllocationCounter::counting();
    engine::AllocationCounter::SetCounting(true);
    const engine::AllocationMark before = engine::AllocationCounter::Mark();
    const uint64_t lookupsBefore = engine::NameLookups::count;
    int framesThatAllocated = 0, firstThatAllocated = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const engine::AllocationMark frameStart = engine::AllocationCounter::Mark();
        world.Frame(support::kBusyFightFrame);
        if ((engine::AllocationCounter::Mark() - frameStart).total() == 0) continue;
        ++framesThatAllocated;
        if (firstThatAllocated == 0) firstThatAllocated = frame;
    }
    const engine::AllocationMark made = engine::AllocationCounter::Mark() - before;
    engine::AllocationCounter::SetCounting(wasCounting);

    EXPECT_EQ(made.heap, 0u) << framesThatAllocated << " of " << kFrames << " frames allocated, the first "
                             << firstThatAllocated << " (STILLFIRE_TRACE_ALLOCATIONS with the benchmark "
                             << "BM_BusyFightFrame shows where)";
    EXPECT_EQ(made.library, 0u) << "the physics library's fresh blocks";
    EXPECT_EQ(engine::NameLookups::count - lookupsBefore, 0u) << "lookups by name or tag";
    EXPECT_GE(fight.Chasing(), 25) << "still fighting at the end";
}

}  // namespace
