// Moving to the next mini level: the teardown of the current one and the build of the next -
// the template copy with its colliders, the navmesh (baked or kept), the enemies registered -
// for every mini level written; and the whole transition as the program makes it, for every
// map, with the worst of them. Budget: under 20 ms each.
//   stillfire_bench --benchmark_filter='LevelBuild|Transition'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/PlayingMainScene.h"
#include "engine/core/World.h"
#include "game/core/DataTables.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/level/map/LevelMap.h"
#include "game/level/map/LevelMapTemplate.h"
#include "game/ui/SkipAnimationUIManager.h"
#include "game/ui/UIManager.h"

namespace {

void BM_LevelBuild(benchmark::State& state, int level, int mini) {
    support::PlayingMainScene scene;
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

// Every mini level of the level table as shipped, as (level, mini level).
std::vector<std::pair<int, int>> ShippedMaps() {
    std::ifstream file(STILLFIRE_CONTENT_DIR "/data/LevelData.json");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::pair<int, int>> maps;
    auto table = game::ParseLevelTable(text.str());
    if (!table) return maps;
    for (int level = 0; level < game::LevelRowCount; ++level)
        for (int mini = 0; mini < static_cast<int>(table->at("Level" + std::to_string(level)).MiniLevel.size()); ++mini)
            maps.emplace_back(level, mini);
    return maps;
}

// The transition screen's midpoint into (level, mini): by lift from the mini level before it,
// or, for a level's first, back to the start screen after a win - each as the cover's event
// calls it in the program (teardown, pools swept, the character reset, the build, the next
// screen opened, the save checkpointed).
void TransitionInto(game::SkipAnimationUIManager& cover, int level, int mini) {
    game::GameManager& manager = game::GameManager::GetInstance();
    game::GameManager::levelNum = level;
    game::GameData::GetInstance().SetMiniLevelNum(mini > 0 ? mini - 1 : 0);
    manager.returnState = mini > 0 ? game::ReturnState::ReturnNextScene : game::ReturnState::Success;
    cover.SkipToIsEnd();
}

game::SkipAnimationUIManager* Cover() {
    engine::GameObject* screen = game::UIManager::GetInstance().SkipAnimationUI.get();
    return screen ? screen->GetComponent<game::SkipAnimationUIManager>() : nullptr;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One iteration is one transition into every shipped map, in table order. Counters: the worst
// single transition (ms) and the frame after it (its components' first frame), over the timed
// iterations; `first_visit_worst_ms`, the worst of the first pass, where each map's template is
// read for the first time (a player meets that once per map and start of the program). The
// label names the worst map.
void BM_TransitionEveryMap(benchmark::State& state) {
    support::PlayingMainScene scene;
    game::SkipAnimationUIManager* cover = scene.ok ? Cover() : nullptr;
    if (!cover) {
        state.SkipWithError(scene.ok ? "no transition screen" : scene.world->quitMessage().c_str());
        return;
    }
    const std::vector<std::pair<int, int>> maps = ShippedMaps();
    using Clock = std::chrono::steady_clock;
    auto pass = [&](double& worst, double& worstNext, std::string& worstMap) {
        for (auto [level, mini] : maps) {
            const auto t0 = Clock::now();
            TransitionInto(*cover, level, mini);
            const auto t1 = Clock::now();
            scene.world->Frame(1.0f / 60);
            const auto t2 = Clock::now();
            if (Milliseconds(t1 - t0) > worst) {
                worst = Milliseconds(t1 - t0);
                worstMap = "Level" + std::to_string(level) + "_" + std::to_string(mini);
            }
            worstNext = std::max(worstNext, Milliseconds(t2 - t1));
        }
    };
    double firstWorst = 0, firstNext = 0;
    std::string firstMap;
    pass(firstWorst, firstNext, firstMap);
    double worst = 0, worstNext = 0;
    std::string worstMap;
    for (auto _ : state) pass(worst, worstNext, worstMap);
    if (scene.world->quitRequested()) state.SkipWithError(scene.world->quitMessage().c_str());
    state.counters["maps"] = static_cast<double>(maps.size());
    state.counters["worst_ms"] = worst;
    state.counters["next_frame_worst_ms"] = worstNext;
    state.counters["first_visit_worst_ms"] = firstWorst;
    state.SetLabel("worst " + worstMap + ", first visit " + firstMap);
}
BENCHMARK(BM_TransitionEveryMap)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    for (auto [level, mini] : ShippedMaps())
        benchmark::RegisterBenchmark(("BM_LevelBuild/Level" + std::to_string(level) + "_" + std::to_string(mini)).c_str(),
                                     BM_LevelBuild, level, mini)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
