// Moving to the next mini level: the teardown of the current one and the build of the next -
// the template copy with its colliders, the navmesh, the enemies registered - for every mini
// level written. Budget: under 30 ms each.
//   stillfire_bench --benchmark_filter=LevelBuild
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "MainSceneBench.h"
#include "engine/core/World.h"
#include "game/core/DataTables.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/level/map/LevelMap.h"
#include "game/level/map/LevelMapTemplate.h"

namespace {

void BM_LevelBuild(benchmark::State& state, int level, int mini) {
    bench::MainScene scene;
    if (!scene.ok) {
        state.SkipWithError(scene.world->quitMessage().c_str());
        return;
    }
    game::MapManager& map = *game::MapManager::instance;
    game::GameManager::levelNum = level;
    game::GameData::GetInstance().SetMiniLevelNum(mini);
    // The first build also parses the map; a player meets that cost once per mini level.
    map.DestoryLevelScene();
    map.CreateLevelScene();
    for (auto _ : state) {
        map.DestoryLevelScene();
        map.CreateLevelScene();
        benchmark::DoNotOptimize(map.levelModel.get());
    }
    if (scene.world->quitRequested()) state.SkipWithError(scene.world->quitMessage().c_str());
}

// Reading the largest map: parse, then expand into its template description.
void BM_ParseAndExpandLevelMap(benchmark::State& state) {
    std::ifstream file(STILLFIRE_CONTENT_DIR "/levels/Level16_0.map");
    std::stringstream text;
    text << file.rdbuf();
    const std::string map = text.str();
    for (auto _ : state) {
        auto parsed = game::ParseLevelMap(map, "levels/Level16_0.map");
        if (!parsed) {
            state.SkipWithError(parsed.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(game::ExpandLevelMap(*parsed));
    }
}
BENCHMARK(BM_ParseAndExpandLevelMap)->Unit(benchmark::kMicrosecond);

// One benchmark per mini level of the level table as shipped.
const bool registered = [] {
    std::ifstream file(STILLFIRE_CONTENT_DIR "/data/LevelData.json");
    std::stringstream text;
    text << file.rdbuf();
    auto table = game::ParseLevelTable(text.str());
    if (!table) return false;
    for (int level = 0; level < game::LevelRowCount; ++level)
        for (int mini = 0; mini < static_cast<int>(table->at("Level" + std::to_string(level)).MiniLevel.size()); ++mini)
            benchmark::RegisterBenchmark(("BM_LevelBuild/Level" + std::to_string(level) + "_" + std::to_string(mini)).c_str(),
                                         BM_LevelBuild, level, mini)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
