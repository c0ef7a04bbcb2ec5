// The busiest fight the budget speaks of: a real mini level (walls, cover, two ramps, the
// navmesh) with thirty enemies chasing the soldier and firing, their bullets striking walls,
// cover and bodies. One frame of 0.02 s runs exactly one physics step, so the whole frame
// (game logic and physics) and the bare physics step of the same bodies compare directly.
//   stillfire_bench --benchmark_filter=BusyFight
// Budget: the frame under 1 ms on one core, zero heap allocations after warm-up.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "AllocationCounter.h"
#include "MainSceneBench.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/LevelNavigation.h"
#include "game/level/MapManager.h"
#include "game/level/map/LevelMap.h"
#include "game/level/map/LevelMapTemplate.h"
#include "game/player/MoveController.h"

namespace {

constexpr float kFrame = 0.02f;     // one physics step a frame
constexpr int kWarmUpFrames = 1500;  // 30 s: every enemy has seen, chased and fired, the pools have grown

struct BusyFight {
    bench::MainScene scene;
    std::unique_ptr<engine::GameObject> level;
    std::string error;

    BusyFight() {
        if (!scene.ok) {
            error = scene.world->quitMessage();
            return;
        }
        std::ifstream file(STILLFIRE_BENCH_FIXTURES "/BusyLevel.map");
        std::stringstream text;
        text << file.rdbuf();
        auto map = game::ParseLevelMap(text.str(), "bench/fixtures/BusyLevel.map");
        if (!map) {
            error = map.error();
            return;
        }
        engine::World& world = *scene.world;
        auto loaded = engine::TemplateLoader::FromJson(game::ExpandLevelMap(*map), "BusyLevel", world.resources());
        if (!loaded) {
            error = loaded.error();
            return;
        }
        level = std::move(*loaded);

        game::MapManager& manager = *game::MapManager::instance;
        game::GameManager& gm = *game::GameManager::instance;
        manager.DestoryLevelScene();
        engine::GameObject* copy = world.Instantiate(*level, nullptr);
        copy->SetParent(&manager.gameObject(), true);
        manager.levelModel = copy;
        manager.enemyParent = copy->Find("EnemyParent");
        manager.end = copy->Find("Env_End");
        game::BuildLevelNavigation(world, *copy);
        gm.SetLevelEnemyNum(*manager.enemyParent);

        // The soldier stands in the middle behind his revival shield; the enemies cannot die,
        // so thirty of them keep chasing and firing for the whole run.
        engine::GameObject* player = gm.Player.get();
        player->transform().SetPosition({0, 0, 20});
        auto* move = player->GetComponent<game::MoveController>();
        move->revive = true;
        move->reviveTime = 1e9f;
        gm.gameState = game::GameState::Start;
        world.Frame(kFrame);  // the enemies take their hit points before their first frame
        for (engine::ObjectRef& ref : gm.EnemyList) {
            auto* enemy = ref->GetComponent<game::Enemy>();
            enemy->playerPro.Init(1e9f);
            enemy->Follow(player);
        }
        for (int i = 0; i < kWarmUpFrames; ++i) world.Frame(kFrame);
    }

    int Chasing() const {
        int n = 0;
        for (const engine::ObjectRef& ref : game::GameManager::instance->EnemyList)
            if (ref && ref->GetComponent<game::Enemy>()->IsRunning()) ++n;
        return n;
    }
};

void BM_BusyFightFrame(benchmark::State& state) {
    BusyFight fight;
    if (!fight.error.empty()) {
        state.SkipWithError(fight.error.c_str());
        return;
    }
    engine::World& world = *fight.scene.world;
    const bench::AllocationMark before = bench::MarkAllocations();
    bench::TraceNextAllocations();
    for (auto _ : state) world.Frame(kFrame);
    bench::ReportAllocationsPerIteration(state, before);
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
