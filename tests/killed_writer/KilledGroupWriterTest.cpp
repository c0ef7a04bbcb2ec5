// A writer killed while it saves wins, each as one write group (WriteWin), leaves every win
// whole or absent: never a raised level count without its gun, never a gun count one short.
// Killed at varied moments many times on one file, and killed for certain inside a group,
// after its first, a middle and its last write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "SaveFileCheck.h"
#include "WriterProcess.h"
#include "WriterSteps.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

class KilledGroupWriter : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("stillfire-killed-groups-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        file_ = folder_ / "save.db";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Opens the file the killed writer left, checks that it holds whole wins only, and returns
    // its level count.
    int ExpectWholeWins() {
        EXPECT_EQ(IntegrityCheck(file_), "ok");
        auto opened = engine::KeyValueStore::Open(file_);
        EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error());
        if (!opened.ok()) return -1;
        engine::KeyValueStore& store = **opened;
        const int level = store.GetInt("LevelNum");
        SCOPED_TRACE("level count " + std::to_string(level));
        EXPECT_EQ(store.GetInt("Money"), 100 * level);
        EXPECT_EQ(store.GetInt("Diamond"), 10 * level);
        EXPECT_EQ(store.GetInt("WeaponNum"), level);
        EXPECT_EQ(store.GetInt("Inner"), level) << "the nested group is part of the win";
        if (level > 0) {
            EXPECT_EQ(store.GetInt(WinGun(level)), 1);
            EXPECT_EQ(store.GetString(WinSlot(level)), WinGun(level));
            EXPECT_EQ(store.GetString("HasNewGunLock"), WinGun(level));
        }
        EXPECT_FALSE(store.HasKey(WinGun(level + 1))) << "a part of the next win was saved";
        return level;
    }

    fs::path folder_;
    fs::path file_;
};

}  // namespace

TEST_F(KilledGroupWriter, EveryWinIsWholeOrAbsentWhenKilledAtAnyMoment) {
    int level = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Kill points spread over a few hundred wins, so that they fall at many places of a
        // group, and sometimes next to a checkpoint.
        const int count = 25 + (round * 131) % 400;
        WriterProcess writer({file_.string(), "wins"});
        ASSERT_TRUE(writer.started());
        int confirmed = level, seen = 0;
        bool killed = false;
        for (std::string line; writer.ReadLine(line);) {
            const int reached = std::stoi(line);
            EXPECT_EQ(reached, confirmed + 1) << "a win was skipped or saved twice";
            confirmed = reached;
            if (++seen == count && !killed) {
                writer.Kill();
                killed = true;
            }
        }
        ASSERT_TRUE(killed) << "the writer stopped after " << seen << " wins";
        ASSERT_TRUE(writer.DrainAndWaitForKill());

        level = ExpectWholeWins();
        // The win in flight when the kill came may have committed, but none confirmed is lost.
        EXPECT_TRUE(level == confirmed || level == confirmed + 1)
            << "confirmed " << confirmed << ", found " << level;
        if (HasFailure()) break;
    }
}

TEST_F(KilledGroupWriter, AWinKilledInsideItsGroupLeavesNothingOfIt) {
    {
        // Some whole wins first, so that a half-saved one would have something to spoil.
        WriterProcess writer({file_.string(), "wins"});
        std::string line;
        for (int i = 0; i < 3 && writer.ReadLine(line); ++i) {
        }
        writer.Kill();
        ASSERT_TRUE(writer.DrainAndWaitForKill());
    }
    int before = ExpectWholeWins();
    ASSERT_GE(before, 3);
    for (int stopAfter : {1, 4, 7, kWinWrites}) {
        SCOPED_TRACE("killed after write " + std::to_string(stopAfter));
        WriterProcess writer({file_.string(), "wins", std::to_string(stopAfter)});
        std::string line;
        ASSERT_TRUE(writer.ReadLine(line));
        ASSERT_EQ(line, "inside");
        writer.Kill();
        ASSERT_TRUE(writer.DrainAndWaitForKill());
        EXPECT_EQ(ExpectWholeWins(), before);
    }
}
