// One step of a gun's upgrade course on the weapons screen's panel: the price checked and paid,
// the grouped write of the spend and the new level (a real save file, committed), and the
// panel's refresh with the cards and their signs. Each step is timed on its own over whole
// courses (30 upgrades, 5 break-throughs); budget: p99 under 1 ms.
//   stillfire_bench --benchmark_filter=WeaponUpgrade
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/PlayingMainScene.h"
#include "engine/core/GameObject.h"
#include "game/core/GameData.h"
#include "game/ui/UIManager.h"
#include "game/ui/WeaponLevelUp.h"
#include "game/ui/WeaponUIManager.h"

namespace {

namespace fs = std::filesystem;

double Percentile(const std::vector<double>& sorted, double fraction) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(fraction * sorted.size()))];
}

void BM_WeaponUpgradeStep(benchmark::State& state) {
    support::PlayingMainScene scene;
    if (!scene.ok) {
        state.SkipWithError(scene.world->quitMessage().c_str());
        return;
    }
    // The save on disk, as the game keeps it.
    const fs::path folder = fs::temp_directory_path() / ("stillfire-weapon-bench-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto file = std::move(engine::KeyValueStore::Open(folder / "save.db")).value();
    scene.world->SetStore(file.get());
    game::GameData& data = game::GameData::GetInstance();
    data.SetNewGame(1);
    data.SetLevelNum(5);
    data.SetWeaponNum(1);
    data.SetUnlockGunIndex("PistolDefault", 1);
    data.SetUseGunIndex("PistolDefault", 0);
    data.SetUseGunName("PistolDefault");
    const std::string gun = "SMGDefault";
    data.SetUnlockGunIndex(gun, 1);

    game::UIManager& ui = *game::UIManager::instance;
    ui.OpenWeaponView();
    game::WeaponUIManager& screen = *game::WeaponUIManager::_instance;
    screen.OpenWeaponLevelUp(gun);
    game::WeaponLevelUp& panel = *screen.GunLevelUp->GetComponent<game::WeaponLevelUp>();

    std::vector<double> micros;
    for (auto _ : state) {
        // A fresh course and enough to pay for it, outside the timings.
        data.SetGunLevelNum(gun, 0);
        data.SetGunLevelBreakNum(gun, 0);
        data.SetMoney(46500);
        data.SetDiamond(3000);
        panel.SetGunMsg();
        while (data.GetGunLevelNum(gun) < game::WeaponLevelUp::kMaxLevel) {
            const bool breakThrough = panel.levelBreak->activeSelf();
            const auto start = std::chrono::steady_clock::now();
            if (breakThrough)
                panel.Break();
            else
                panel.LvUp();
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        benchmark::DoNotOptimize(data.Money());
    }
    if (data.Money() != 0 || data.Diamond() != 0) state.SkipWithError("the course did not cost 46 500 and 3 000");
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["steps"] = static_cast<double>(micros.size());
    ui.HideWeaponView();
    scene.world->SetStore(scene.store.get());
    file.reset();
    fs::remove_all(folder);
}
BENCHMARK(BM_WeaponUpgradeStep)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
