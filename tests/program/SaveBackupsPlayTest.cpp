// The save's backups in the program: levels won leave them, a save spoilt on disk comes back
// from the newest at the next start, and the player can list them and put one back by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

using namespace program_test;

// One play of the first two levels (the guide level and level 1), shared by the tests: each
// works on its own copy of the folder it leaves.
class SaveBackupsPlay : public ProgramDir {
protected:
    static void SetUpTestSuite() {
        played_ = fs::temp_directory_path() / ("stillfire-SaveBackupsPlay-" + std::to_string(::getpid()));
        fs::remove_all(played_);
        fs::create_directories(played_);
        playRun_ = RunGame("--headless --autoplay --frames 12500 --seed 3 --save " + (played_ / "save.db").string() +
                           " --report " + (played_ / "report.json").string());
    }
    static void TearDownTestSuite() { fs::remove_all(played_); }

    void SetUp() override {
        ProgramDir::SetUp();
        ASSERT_EQ(playRun_.exitCode, 0) << playRun_.output;
        ASSERT_EQ(ReadJson(played_ / "report.json")["levelsWon"], 2) << "the play that makes the backups";
        fs::copy(played_, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        save = dir / "save.db";
        for (const auto& item : fs::directory_iterator(dir / "backups")) backups.push_back(item.path().filename().string());
        // Newest first: by the time in the name, then by a second's "-n".
        const auto order = [](const std::string& name) {
            const std::string stamp = name.substr(5, 15);  // save-yyyymmdd-hhmmss[-n].db
            const int n = name.size() > 23 ? std::stoi(name.substr(21)) : 1;
            return std::pair(stamp, n);
        };
        std::sort(backups.begin(), backups.end(), [&](const auto& a, const auto& b) { return order(a) > order(b); });
    }

    // Starts the game on the save for a moment; the level count it finds.
    int LevelNumAfterStart(RunResult& run) const {
        run = RunGame("--headless --frames 30 --save " + save.string() + " --report " + (dir / "start.json").string());
        return ReadJson(dir / "start.json")["finalState"]["LevelNum"].get<int>();
    }

    fs::path save;
    std::vector<std::string> backups;
    static inline fs::path played_;
    static inline RunResult playRun_;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SaveBackupsPlay, EachLevelWonLeavesABackupThatTheListShows) {
    ASSERT_EQ(backups.size(), 2u);
    const RunResult list = RunGame("--list-backups --save " + save.string());
    ASSERT_EQ(list.exitCode, 0) << list.output;
    EXPECT_EQ(list.LinesWith(" bytes  ok"), 2u) << list.output;
    // Newest first, as the restore at start takes them.
    EXPECT_LT(list.output.find(backups[0]), list.output.find(backups[1])) << list.output;
}

// A save overwritten in its middle, and one cut short: each comes back from the newest backup,
// with one line naming it, and the damaged file is kept beside it.
TEST_F(SaveBackupsPlay, ASaveDamagedOnDiskComesBackFromTheNewestBackup) {
    const std::string whole = ReadBytes(save);
    ASSERT_GE(whole.size(), 8192u);
    const auto overwriteMiddle = [](std::string bytes) {
        for (size_t i = bytes.size() / 2 - 300; i < bytes.size() / 2 + 300; ++i) bytes[i] = '\x5a';
        return bytes;
    };
    const auto cutShort = [](std::string bytes) { return bytes.substr(0, bytes.size() / 2 + 1000); };
    for (const auto& spoil : {+overwriteMiddle, +cutShort}) {
        std::ofstream(save, std::ios::binary | std::ios::trunc) << spoil(whole);
        RunResult run;
        EXPECT_EQ(LevelNumAfterStart(run), 2) << run.output;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.LinesWith("restored the backup \"" + backups[0] + "\""), 1u) << run.output;
        EXPECT_EQ(run.LinesWith("stillfire:"), 1u) << run.output;
    }
    size_t kept = 0;
    for (const auto& item : fs::directory_iterator(dir)) {
        const std::string name = item.path().filename().string();
        kept += name.starts_with("save.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm");
    }
    EXPECT_EQ(kept, 2u) << "each damaged save is kept";
}

TEST_F(SaveBackupsPlay, ARestoreByHandTakesOnlyOneOfTheListedNames) {
    const std::string before = ReadBytes(save);
    for (const std::string& name : {std::string("../save.db"), "/tmp/" + backups[1], "backups/" + backups[1], std::string("nothing.db")}) {
        const RunResult refused = RunGame("--restore-save '" + name + "' --save " + save.string());
        EXPECT_NE(refused.exitCode, 0) << name << ": " << refused.output;
        EXPECT_EQ(refused.LinesWith("cannot restore the save"), 1u) << refused.output;
        EXPECT_EQ(ReadBytes(save), before) << name;
    }
    const RunResult restored = RunGame("--restore-save " + backups[1] + " --save " + save.string());
    ASSERT_EQ(restored.exitCode, 0) << restored.output;
    EXPECT_EQ(restored.LinesWith("restored the backup \"" + backups[1] + "\""), 1u) << restored.output;
    RunResult run;
    EXPECT_EQ(LevelNumAfterStart(run), 1) << "the backup of the guide level's win: " << run.output;
    bool keptAside = false;
    for (const auto& item : fs::directory_iterator(dir))
        keptAside = keptAside || (item.path().filename().string().starts_with("save.db.replaced-") &&
                                  ReadBytes(item.path()) == before);
    EXPECT_TRUE(keptAside) << "the save it replaced is kept";
}

}  // namespace
