// The game program on a damaged save and on damaged sounds: what a player would meet after
// editing a save by hand or with a sound file spoilt on disk. Neither stops the game; each is
// one line on stderr.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
    // The lines of the output that contain `text`.
    size_t LinesWith(const std::string& text) const {
        std::istringstream in(output);
        size_t count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.find(text) != std::string::npos;
        return count;
    }
};

GameRun RunGame(const std::string& args) {
    GameRun r;
    FILE* pipe = popen((std::string(STILLFIRE_PROGRAM) + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class SaveFaults : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("stillfire-save-faults-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    nlohmann::json Report() const {
        std::ifstream in(dir / "report.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    fs::path dir;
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
    const GameRun run = RunGame("--headless --frames 120 --save " + save.string() + " --report " +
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
    const GameRun run = RunGame("--headless --autoplay --frames 3000 --save :memory: --content " +
                                content.string() + " --report " + (dir / "report.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.LinesWith("Unused.wav"), 1u) << run.output;
    EXPECT_EQ(run.LinesWith("GetCoin.wav"), 1u) << run.output;
    EXPECT_GT(Report()["coinsPickedUp"].get<int>(), 0) << "the coin sound was played";
}

}  // namespace
