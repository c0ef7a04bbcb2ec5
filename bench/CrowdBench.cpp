// How the fight's cost grows with its crowd: the busy fight (tests/support/BusyFightScene.h) with
// 10, 30, 100 and 300 enemies chasing the soldier and firing (beyond a hundred, a stand-in target
// for each further hundred, so every size is the same kind of fight). A crowd that scales costs
// the same per enemy at every size.
//   stillfire_bench --benchmark_filter=Crowd
// Counters: perEnemy, the frame's time divided by the enemies in it (shown in seconds);
// chasing, the enemies still chasing at the end; allocations, name lookups, the shape tests
// of the physics queries, the library objects their rays were handed (queryVisits) and the
// components' step, frame and late-frame hooks called, per frame.
// Goals: perEnemy within 1.3x from 10 to 300, the 30-enemy frame under 0.7 ms, nothing
// allocated and nothing looked up by name after warm-up.
// scripts/crowd-misses.sh counts, under a cache simulator, the instructions and the cache
// misses of the frames alone: the benchmark marks where they start and stop, and
// STILLFIRE_CROWD_FRAMES shortens the run for it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "AllocationCounter.h"
#include "engine/core/NameLookups.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/BusyFightScene.h"

namespace {

using support::BusyFight;

void BM_CrowdFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    BusyFight fight(enemies);
    if (!fight.error.empty()) {
        state.SkipWithError(fight.error.c_str());
        return;
    }
    engine::World& world = *fight.scene.world;
    const bench::AllocationMark before = bench::MarkAllocations();
    const uint64_t lookupsBefore = engine::NameLookups::count;
    const engine::PhysicsWorld& physics = fight.scene.modules->physics;
    const uint64_t shapeTestsBefore = physics.queryShapeTestCount();
    const uint64_t visitsBefore = physics.queryVisitCount();
    const uint64_t hooksBefore = world.hookCalls();
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) world.Frame(support::kBusyFightFrame);
    CALLGRIND_STOP_INSTRUMENTATION;
    state.counters["hookCalls"] = benchmark::Counter(static_cast<double>(world.hookCalls() - hooksBefore),
                                                     benchmark::Counter::kAvgIterations);
    state.counters["queryShapeTests"] = benchmark::Counter(
        static_cast<double>(physics.queryShapeTestCount() - shapeTestsBefore), benchmark::Counter::kAvgIterations);
    bench::ReportAllocationsPerIteration(state, before);
    // Named after the allocations are read: a counter's first naming allocates.
    state.counters["queryVisits"] = benchmark::Counter(
        static_cast<double>(physics.queryVisitCount() - visitsBefore), benchmark::Counter::kAvgIterations);
    state.counters["nameLookups"] = benchmark::Counter(
        static_cast<double>(engine::NameLookups::count - lookupsBefore), benchmark::Counter::kAvgIterations);
    // enemies x frames / time, inverted: the time of one enemy's share of a frame.
    state.counters["perEnemy"] = benchmark::Counter(
        enemies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["chasing"] = fight.Chasing();
    // What the crowd is doing at the end: walking under its agents, or holding to fire or reload.
    int walking = 0, holding = 0;
    for (const engine::ObjectRef& ref : game::GameManager::instance->EnemyList) {
        const auto* enemy = ref ? ref->GetComponent<game::Enemy>() : nullptr;
        if (!enemy) continue;
        walking += enemy->NavInCharge();
        holding += enemy->IsShooting() || enemy->IsReloading();
    }
    state.counters["walking"] = walking;
    state.counters["holding"] = holding;
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
}
// A fixed number of frames, 30 s of the fight (several rounds of firing and reloading): building
// and warming a crowd of 300 takes many seconds, so each size is built once per run.
int CrowdFrames() {
    const char* frames = std::getenv("STILLFIRE_CROWD_FRAMES");
    const int n = frames ? std::atoi(frames) : 0;
    return n > 0 ? n : 1500;
}
BENCHMARK(BM_CrowdFrame)->ArgName("enemies")->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Iterations(CrowdFrames())->Unit(
    benchmark::kMicrosecond);

}  // namespace
