// The built-in player keeps the game moving: from a fresh save, on every seed, it never goes
// long without killing an enemy or dying. The run report's longest quiet stretch tells how
// long play went without either, and where.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"

namespace {

using namespace program_test;

class QuietStretch : public ProgramDir {};

TEST_F(QuietStretch, AGameNobodyPlaysIsOneQuietStretchOfGameTime) {
    const fs::path report = dir / "report.json";
    ASSERT_EQ(RunGameLogged("--headless --frames 600 --save :memory: --report " + report.string(), dir / "log.txt"), 0);
    const nlohmann::json quiet = ReadJson(report)["longestQuietStretch"];
    ASSERT_TRUE(quiet.is_object()) << ReadJson(report).dump(2);
    EXPECT_NEAR(quiet["seconds"].get<double>(), 10.0, 0.05) << "600 frames of a sixtieth of a second, at full speed";
    EXPECT_EQ(quiet["fromFrame"], 0);
    EXPECT_EQ(quiet["toFrame"], 600);
    EXPECT_EQ(quiet["LevelNum"], 0) << "the guide level";
    EXPECT_EQ(quiet["miniLevel"], 0);
}

// Eight seeds side by side, each its own process, so the test takes about as long as one run.
TEST_F(QuietStretch, TheAutoplayerNeverGoesNinetySecondsWithoutAKillOrADeath) {
    constexpr long kFrames = 100000;
    constexpr double kLongestQuietSeconds = 90;
    std::vector<std::future<int>> runs;
    for (int seed = 1; seed <= 8; ++seed) {
        const std::string s = std::to_string(seed);
        const std::string args = "--headless --autoplay --frames " + std::to_string(kFrames) + " --seed " + s +
                                 " --save :memory: --report " + (dir / ("report" + s + ".json")).string();
        runs.push_back(std::async(std::launch::async, RunGameLogged, args, dir / ("log" + s + ".txt")));
    }
    for (int seed = 1; seed <= 8; ++seed) {
        const std::string s = std::to_string(seed);
        ASSERT_EQ(runs[seed - 1].get(), 0) << "seed " << seed;
        const nlohmann::json r = ReadJson(dir / ("report" + s + ".json"));
        ASSERT_TRUE(r["longestQuietStretch"].is_object()) << r.dump(2);
        const nlohmann::json& quiet = r["longestQuietStretch"];
        EXPECT_LE(quiet["seconds"].get<double>(), kLongestQuietSeconds)
            << "seed " << seed << ": nothing died from frame " << quiet["fromFrame"] << " to " << quiet["toFrame"]
            << " in level count " << quiet["LevelNum"] << " (level " << quiet["levelNum"] << "), mini level "
            << quiet["miniLevel"];
        EXPECT_GE(r["levelsWon"].get<int>(), 3) << "seed " << seed << " plays on";
    }
}

}  // namespace
