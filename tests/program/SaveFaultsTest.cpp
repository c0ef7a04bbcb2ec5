// The game program on a damaged save and on damaged sounds: what a player would meet after
// editing a save by hand or with a sound file spoilt on disk. Neither stops the game; each is
// one line on stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"
#include "ProgramRun.h"

namespace {

using namespace program_test;

class SaveFaults : public ProgramDir {
protected:
    nlohmann::json Report() const { return ReadJson(dir / "report.json"); }
};

TEST_F(SaveFaults, ANegativeLevelCountStartsOnTheGuideLevelWithOneLine) {
    const fs::path save = dir / "save.db";
    ASSERT_EQ(RunGame("--headless --frames 30 --save " + save.string()).exitCode,
              0);  // the starting progress
    {
        auto store = std::move(engine::KeyValueStore::Open(save)).value();
        store->SetInt("NewGame", 1);
        store->SetInt("LevelNum", -1);
    }
    const RunResult run = RunGame("--headless --frames 120 --save " + save.string() + " --report " +
                                (dir / "report.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.LinesWith("LevelNum"), 1u) << run.output;
    EXPECT_EQ(run.output.find("Level-1"), std::string::npos) << run.output;
    EXPECT_EQ(Report()["finalState"]["levelNum"], 0);
}

TEST_F(SaveFaults, ASoundFileThatDoesNotDecodeIsOneLineAndTheGamePlaysOn) {
    const fs::path content = dir / "content";
    fs::copy(STILLFIRE_CONTENT_DIR, content, fs::copy_options::recursive);
    // One sound no kind plays, and the coin's, which the content folder puts before the built one.
    for (const char* name : {"Unused.wav", "GetCoin.wav"})
        std::ofstream(content / "audio" / name) << "not a sound";
    const RunResult run = RunGame("--headless --autoplay --frames 3000 --save :memory: --content " +
                                content.string() + " --report " + (dir / "report.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.LinesWith("Unused.wav"), 1u) << run.output;
    EXPECT_EQ(run.LinesWith("GetCoin.wav"), 1u) << run.output;
    EXPECT_GT(Report()["coinsPickedUp"].get<int>(), 0) << "the coin sound was played";
}

}  // namespace
