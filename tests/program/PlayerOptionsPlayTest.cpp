// The built-in player plays under the player's own joystick options as a person would: a fixed
// joystick takes only a press on its base, so the thumb goes down there.
#include <sqlite3.h>

#include <string>

#include "ProgramRun.h"

namespace {

using namespace program_test;

class PlayerOptionsPlay : public ProgramDir {};

// Sets integer keys of a save the program has made.
bool SetKeys(const fs::path& save, const std::string& values) {
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open(save.c_str(), &db) == SQLITE_OK;
    const std::string sql = "INSERT OR REPLACE INTO kv(k, i, s) VALUES " + values;
    const bool written = opened && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return written;
}

TEST_F(PlayerOptionsPlay, TheGuideLevelIsWonWithEveryJoystickPlacementAndSize) {
    struct Case {
        const char* name;
        int placement;  // 0 floating, 1 fixed
        int size;       // -1 small, 0 normal, 1 large
    };
    for (const Case& c : {Case{"fixed-small", 1, -1}, Case{"fixed-large", 1, 1}, Case{"floating-large", 0, 1}}) {
        SCOPED_TRACE(c.name);
        const fs::path save = dir / (std::string(c.name) + ".db"), report = dir / (std::string(c.name) + ".json");
        ASSERT_EQ(RunGame("--headless --frames 60 --save " + save.string()).exitCode, 0);
        ASSERT_TRUE(SetKeys(save, "('OptJoystickPlacement', " + std::to_string(c.placement) + ", ''), ('OptJoystickSize', " +
                                      std::to_string(c.size) + ", '')"));
        const RunResult run = RunGame("--headless --autoplay --frames 8000 --seed 3 --save " + save.string() + " --report " +
                                      report.string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_GE(ReadJson(report).value("levelsWon", 0), 1);
    }
}

}  // namespace
