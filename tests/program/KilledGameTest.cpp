// The game killed with SIGKILL at any moment of play never damages its save, never has it moved
// aside at the next start, and never loses progress: the level count never goes down, and money
// only ever goes down by a purchase (an upgrade, a gun or a skin bought since the last look).
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "ProgramRun.h"
#include "SaveWatch.h"

namespace {

using namespace program_test;

class KilledGame : public ProgramDir {};

struct Progress {
    std::string integrity;
    long long levels = 0, money = 0, bought = 0;
};

// The save as SQLite itself sees it, from outside the game.
Progress Look(const fs::path& save) {
    Progress p;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        p.integrity = sqlite3_errmsg(db);
        sqlite3_close(db);
        return p;
    }
    const auto first = [&](const char* sql) -> std::string {
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            if (const unsigned char* t = sqlite3_column_text(s, 0)) out = reinterpret_cast<const char*>(t);
        sqlite3_finalize(s);
        return out;
    };
    p.integrity = first("PRAGMA integrity_check");
    p.levels = std::atoll(first("SELECT i FROM kv WHERE k = 'LevelNum'").c_str());
    p.money = std::atoll(first("SELECT i FROM kv WHERE k = 'Money'").c_str());
    // Everything money buys leaves a count behind: gun levels and break-throughs, unlocks.
    p.bought = std::atoll(first("SELECT total(i) FROM kv WHERE (k LIKE '%LevelNum' OR k LIKE '%LevelBreakNum' OR "
                                "k LIKE 'Unlock%') AND k NOT IN ('LevelNum', 'MiniLevelNum', 'SceneLevelNum')")
                              .c_str());
    sqlite3_close(db);
    return p;
}

TEST_F(KilledGame, TwentyKillsInPlayNeverDamageTheSaveNorLoseProgress) {
    const fs::path save = dir / "save.db";
    std::mt19937 random(20261226);  // the same moments every run
    std::uniform_int_distribution<int> moment(150, 1500);
    Progress before;
    // Twenty kills, and more while fewer than two levels were won: a slow machine plays less
    // between kills, and the kills must still fall in real play.
    for (int round = 0; round < 20 || (before.levels < 2 && round < 60); ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        const pid_t pid = StartGame("--headless --autoplay --seed " + std::to_string(round + 1) +
                                        " --frames 100000000 --save " + save.string(),
                                    dir / "log.txt");
        ASSERT_GT(pid, 0);
        // The moment counts from the start of play (the save written at its first frame), not
        // from the start of the process.
        if (!WaitForSavedInt(save, "WeaponNum", 1, 60)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            FAIL() << "the game did not start playing within 60 s";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game had ended before its kill";

        const Progress now = Look(save);
        ASSERT_EQ(now.integrity, "ok");
        EXPECT_GE(now.levels, before.levels);
        if (now.money < before.money) {
            EXPECT_GT(now.bought, before.bought) << "money went down with nothing bought";
        }
        before = now;
        for (const auto& entry : fs::directory_iterator(dir))
            ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << "the save was moved aside: " << entry.path();
    }
    EXPECT_GE(before.levels, 2) << "the kills left time to play";
}

}  // namespace
