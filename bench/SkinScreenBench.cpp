// Opening the skins screen from the start screen: both lists of 20 cards laid out (ownership read
// from the save, pictures, texts, the worn cards put on the character with its hit points), the
// head tab, the balances. Budget: well under a frame (16 ms); the allocations are counted (the
// card texts are new strings; nothing here runs per frame).
//   stillfire_bench --benchmark_filter=SkinScreen
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "tests/support/PlayingMainScene.h"
#include "game/core/GameData.h"
#include "game/ui/SkinUIManager.h"
#include "game/ui/UIManager.h"

namespace {

void BM_OpenSkinScreen(benchmark::State& state) {
    support::PlayingMainScene scene;
    if (!scene.ok) {
        state.SkipWithError(scene.world->quitMessage().c_str());
        return;
    }
    // Half the skins owned, so both lists have owned, available and locked cards.
    game::GameData& data = game::GameData::GetInstance();
    data.SetNewGame(1);
    data.SetLevelNum(21);
    for (int k = 0; k < 10; ++k) {
        data.SetUnlockBodyIndex(k, 1);
        data.SetUnlockHeadIndex(k, 1);
    }
    data.SetBodyIndex(9);
    data.SetHeadIndex(9);
    game::UIManager& ui = *game::UIManager::instance;
    const bench::AllocationMark before = bench::MarkAllocations();
    for (auto _ : state) {
        ui.OpenSkinView();
        ui.HideSkinView();
        benchmark::DoNotOptimize(game::SkinUIManager::_instance->beforeBodyGroupIndex);
    }
    bench::ReportAllocationsPerIteration(state, before);
}
BENCHMARK(BM_OpenSkinScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
