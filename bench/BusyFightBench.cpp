// The busiest fight the budget speaks of: a real mini level (walls, cover, two ramps, the
// navmesh) with thirty enemies chasing the soldier and firing, their bullets striking walls,
// cover and bodies. One frame of 0.02 s runs exactly one physics step, so the whole frame
// (game logic and physics) and the bare physics step of the same bodies compare directly.
//   stillfire_bench --benchmark_filter=BusyFight
// Budget: the frame under 1 ms on one core, zero heap allocations after warm-up.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "tests/support/BusyFightScene.h"
#include "engine/core/NameLookups.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using support::BusyFight;
constexpr float kFrame = support::kBusyFightFrame;

void BM_BusyFightFrame(benchmark::State& state) {
    BusyFight fight;
    if (!fight.error.empty()) {
        state.SkipWithError(fight.error.c_str());
        return;
    }
    engine::World& world = *fight.scene.world;
    const bench::AllocationMark before = bench::MarkAllocations();
    bench::TraceNextAllocations();
    const uint64_t lookupsBefore = engine::NameLookups::count;
    for (auto _ : state) world.Frame(kFrame);
    bench::ReportAllocationsPerIteration(state, before);
    state.counters["nameLookups"] = benchmark::Counter(
        static_cast<double>(engine::NameLookups::count - lookupsBefore), benchmark::Counter::kAvgIterations);
    state.counters["chasing"] = fight.Chasing();
    state.counters["bodies"] = static_cast<double>(fight.scene.modules->physics.bodyCount());
}
BENCHMARK(BM_BusyFightFrame)->Unit(benchmark::kMicrosecond);

// The same bodies, the physics step alone: what the engine's physics costs without the game.
void BM_BusyFightPhysicsStep(benchmark::State& state) {
    BusyFight fight;
    if (!fight.error.empty()) {
        state.SkipWithError(fight.error.c_str());
        return;
    }
    engine::World& world = *fight.scene.world;
    engine::PhysicsWorld& physics = fight.scene.modules->physics;
    for (auto _ : state) physics.Step(world, kFrame);
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
}
BENCHMARK(BM_BusyFightPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
