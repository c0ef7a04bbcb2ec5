// Start-up cost of the four data tables: reading is the engine's, parsing and checking ours.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/core/Resources.h"
#include "game/core/DataTables.h"

namespace {

// Reads a table's whole JSON text from the content folder; an unreadable file aborts the program,
// so no parse is timed on missing text.
std::string Table(const char* name) {
    bool ok = false;
    std::string text = engine::ReadFileOrEmpty(std::string(STILLFIRE_CONTENT_DIR) + "/data/" + name + ".json", &ok);
    if (!ok) std::abort();
    return text;
}

void BM_ParseAllTables(benchmark::State& state) {
    // Read before the timed loop, so the figure covers parsing and no disk access.
    const std::string guns = Table("GunData"), heads = Table("HeadData"), bodies = Table("BodyData"),
                      levels = Table("LevelData");
    for (auto _ : state) {
        auto g = game::ParseGunTable(guns);
        auto h = game::ParseHeadTable(heads);
        auto b = game::ParseBodyTable(bodies);
        auto l = game::ParseLevelTable(levels);
        // One failed table marks the run as an error, so its time is not reported as a valid
        // result.
        if (!g || !h || !b || !l) state.SkipWithError("a table failed to parse");
        benchmark::DoNotOptimize(l);
    }
    // Each iteration parses all four texts, so their summed size times the iterations gives the
    // throughput.
    state.SetBytesProcessed(state.iterations() * (guns.size() + heads.size() + bodies.size() + levels.size()));
}
BENCHMARK(BM_ParseAllTables)->Unit(benchmark::kMicrosecond);

}  // namespace
