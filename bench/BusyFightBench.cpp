// The busiest fight the budget speaks of: a real mini level (walls, cover, two ramps, the
// navmesh) with thirty enemies chasing the soldier and firing, their bullets striking walls,
// cover and bodies. One frame of 0.02 s runs exactly one physics step, so the whole frame
// (game logic and physics) and the physics step inside it compare directly.
//   stillfire_bench --benchmark_filter=BusyFight
// Budget: the frame under 1 ms on one core, zero heap allocations after warm-up; the engine's
// physics step within 2x of the library stepping the same bodies bare.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "PhysicsBeside.h"
#include "engine/core/NameLookups.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/BusyFightScene.h"

namespace {

using bench::BareLibraryCopy;
using bench::Clock;
using bench::PhysicsStepStopwatch;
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

// The engine's physics step of the real fight (the frame's game logic runs untimed around it,
// so bullets are fired, strike and go back to their pools as in play), and beside it, from the
// same frames, the library stepping a bare copy of the same bodies. The time is the engine's
// step; "bare" is the library's, "ratio" the one over the other.
void BM_BusyFightPhysicsStep(benchmark::State& state) {
    BusyFight fight;
    if (!fight.error.empty()) {
        state.SkipWithError(fight.error.c_str());
        return;
    }
    engine::World& world = *fight.scene.world;
    engine::PhysicsWorld& physics = fight.scene.modules->physics;
    PhysicsStepStopwatch stopwatch(world);
    BareLibraryCopy bare;
    double engineSeconds = 0, bareSeconds = 0;
    int continuous = 0, frames = 0;
    for (auto _ : state) {
        world.Frame(kFrame);
        const double step = stopwatch.TakeSeconds();
        bare.CopyFrom(physics.scene().library());
        const Clock::time_point t0 = Clock::now();
        bare.Step(kFrame);
        const double bareStep = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(step);
        engineSeconds += step;
        bareSeconds += bareStep;
        continuous += bare.continuousCount();
        ++frames;
    }
    state.counters["bare_us"] = benchmark::Counter(bareSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
    state.counters["continuous"] = frames ? static_cast<double>(continuous) / frames : 0;
    state.counters["objects"] = bare.objectCount();
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
}
BENCHMARK(BM_BusyFightPhysicsStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
