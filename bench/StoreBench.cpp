// The saved-progress budgets: a write under 1 ms at the 99th percentile and none over 2 ms
// during play (between checkpoints); reads that cost no query and no allocation once a key
// is known, since enemies read saved keys every frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// A save file in a folder of its own under /tmp, removed afterwards.
class TempSave {
public:
    TempSave()
        : folder_(fs::temp_directory_path() / ("stillfire-bench-" + std::to_string(getpid()))) {
        fs::remove_all(folder_);
    }
    ~TempSave() { fs::remove_all(folder_); }
    fs::path file() const { return folder_ / "save.db"; }
    std::unique_ptr<KeyValueStore> Open() const {
        return std::move(KeyValueStore::Open(file())).value();
    }

private:
    fs::path folder_;
};

// The keys written during play: coins, and the progress moved at transitions.
constexpr std::string_view kPlayKeys[] = {"Money", "Money", "Money", "MiniLevelNum", "Diamond"};
constexpr int kWrites = 10000;

double Percentile(const std::vector<double>& sorted, double fraction) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(fraction * sorted.size()))];
}

// 10,000 writes, each timed on its own. Argument: checkpoint every that many writes (outside
// the timings, as at transitions), 0 for never.
void BM_StoreWrite(benchmark::State& state) {
    const int checkpointEvery = static_cast<int>(state.range(0));
    TempSave save;
    auto store = save.Open();
    for (std::string_view key : kPlayKeys) store->SetInt(key, 0);
    (void)store->Checkpoint();

    std::vector<double> micros;
    micros.reserve(kWrites);
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < kWrites; ++i) {
            if (checkpointEvery > 0 && i > 0 && i % checkpointEvery == 0) (void)store->Checkpoint();
            const auto start = std::chrono::steady_clock::now();
            store->SetInt(kPlayKeys[i % std::size(kPlayKeys)], i);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = micros.back();
    state.counters["over_1ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
    state.counters["over_2ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 2000.0));
    state.counters["failed"] = static_cast<double>(store->failedWrites());
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_StoreWrite)->Arg(0)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

// The checkpoint at a transition, after a mini level's worth of writes.
void BM_StoreCheckpoint(benchmark::State& state) {
    const int writes = static_cast<int>(state.range(0));
    TempSave save;
    auto store = save.Open();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < writes; ++i) store->SetInt(kPlayKeys[i % std::size(kPlayKeys)], i);
        state.ResumeTiming();
        if (!store->Checkpoint()) state.SkipWithError("checkpoint failed");
    }
}
BENCHMARK(BM_StoreCheckpoint)->Arg(500)->Arg(5000)->Iterations(30)->Unit(benchmark::kMicrosecond);

void BM_StoreCachedReadInt(benchmark::State& state) {
    TempSave save;
    auto store = save.Open();
    store->SetInt("Money", 42);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Money"));
    bench::ReportAllocationsPerIteration(state, before);
}
BENCHMARK(BM_StoreCachedReadInt);

void BM_StoreCachedReadString(benchmark::State& state) {
    TempSave save;
    auto store = save.Open();
    store->SetString("UseGunName", "HuntingRifleDefault");  // longer than a short string
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("UseGunName").size());
    bench::ReportAllocationsPerIteration(state, before);
}
BENCHMARK(BM_StoreCachedReadString);

// The saved-progress reads of one busy frame: 30 enemies each reading the attack of the
// character's gun (two keys), and the character's own reads of its gun and slots.
void BM_GameDataFrameReads(benchmark::State& state) {
    TempSave save;
    auto store = save.Open();
    engine::World world{engine::WorldSettings{}};
    world.SetStore(store.get());
    game::GameData::ResetInstance();
    game::GameData& data = game::GameData::GetInstance();
    data.SetUseGunName("HuntingRifleDefault");
    data.SetGunLevelNum("HuntingRifleDefault", 3);
    data.SetGunLevelBreakNum("HuntingRifleDefault", 1);
    data.SetUseGunIndex("PistolDefault", 0);
    data.SetUseGunIndex("HuntingRifleDefault", 1);

    constexpr int kEnemies = 30;
    auto frame = [&] {
        int sum = 0;
        const std::string& gun = data.UseGunName();
        for (int enemy = 0; enemy < kEnemies; ++enemy) sum += data.GunAttack(gun, 100);
        for (int slot = 0; slot < game::GameData::kGunSlotCount; ++slot) {
            sum += static_cast<int>(data.GetUseGunIndex(slot).size());
        }
        sum += data.MiniLevelNum() + data.LevelNum() + data.Money() + data.GetUnlockHeadIndex(7);
        return sum;
    };
    frame();  // the first reads load the keys into the store's cache
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(frame());
    bench::ReportAllocationsPerIteration(state, before);
    state.counters["reads_per_frame"] = 1 + 2 * kEnemies + game::GameData::kGunSlotCount + 4;
    game::GameData::ResetInstance();
}
BENCHMARK(BM_GameDataFrameReads)->Unit(benchmark::kMicrosecond);

}  // namespace
