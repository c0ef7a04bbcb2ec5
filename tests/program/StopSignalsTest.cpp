// SIGTERM and SIGINT stop a run cleanly, headless or in a window: the frame ends, the save is
// checkpointed, the report is written, and the run ends with exit code 0 and one line.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "ProgramRun.h"
#include "SaveWatch.h"
#include "engine/store/KeyValueStore.h"

namespace {

using namespace program_test;

class StopSignals : public ProgramDir {};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(StopSignals, ARequestedStopEndsTheFrameCheckpointsTheSaveAndWritesTheReport) {
    struct Case {
        const char* name;
        int signal;
        const char* args;
    };
    const Case cases[] = {
        {"headless, SIGTERM", SIGTERM, "--headless --autoplay --frames 100000000"},
        {"headless, SIGINT", SIGINT, "--headless --autoplay --frames 100000000"},
        // A window run on the offscreen driver, drawing every frame.
        {"window, SIGTERM", SIGTERM, "--autoplay --screenshot never.png --at-frame 100000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path save = dir / (std::string("save-") + std::to_string(&c - cases) + ".db");
        const fs::path report = dir / "report.json", log = dir / "log.txt";
        fs::remove(report);
        const pid_t pid =
            StartGame(std::string(c.args) + " --save " + save.string() + " --report " + report.string(), log);
        ASSERT_GT(pid, 0);
        // Playing: the save was written at the first frame, and a second has gone by since.
        EXPECT_TRUE(WaitForSavedInt(save, "WeaponNum", 1, 60)) << "the game did not start playing within 60 s";
        std::this_thread::sleep_for(std::chrono::seconds(1));
        kill(pid, c.signal);
        EXPECT_EQ(WaitForExit(pid, 30), 0) << ReadText(log);

        const RunResult run{0, ReadText(log)};
        EXPECT_EQ(run.LinesWith("stopped by"), 1u) << run.output;
        ASSERT_TRUE(fs::exists(report)) << run.output;
        const nlohmann::json r = ReadJson(report);
        EXPECT_GT(r["frames"].get<long>(), 0);
        EXPECT_EQ(r["exitCode"], 0);
        const fs::path wal = save.string() + "-wal";
        EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0) << "checkpointed";
        auto opened = engine::KeyValueStore::Open(save);
        ASSERT_TRUE(opened.ok());
        EXPECT_GE((*opened)->GetInt("WeaponNum"), 1) << "the run's progress was saved";
    }
}

}  // namespace
