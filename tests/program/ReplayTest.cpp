// A recorded run played back: the same report (but for the times the frames took) and the
// same save, headless and in a window; damaged recordings and saves with progress refused.
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "ProgramRun.h"

namespace {

using namespace program_test;

class Replay : public ProgramDir {};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ReadLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteLines(const fs::path& p, const std::vector<std::string>& lines) {
    std::ofstream out(p, std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
}

// Every key of a save with its values, one line each, in key order.
std::string SaveDump(const fs::path& save) {
    sqlite3* db = nullptr;
    std::string dump;
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open " + save.string();
    }
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT k, quote(i), quote(s) FROM kv ORDER BY k", -1, &rows, nullptr);
    while (rows && sqlite3_step(rows) == SQLITE_ROW)
        for (int c = 0; c < 3; ++c) dump += std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, c))) + (c < 2 ? " " : "\n");
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return dump;
}

// The report as written, less `performance`; and what of `performance` a replay keeps.
std::string ReportWithoutTimes(const fs::path& report) {
    nlohmann::ordered_json r = nlohmann::ordered_json::parse(ReadFile(report), nullptr, false);
    if (r.is_discarded() || !r.contains("performance")) return "no report at " + report.string();
    r.erase("performance");
    return r.dump(2);
}
long TransitionCount(const fs::path& report) { return ReadJson(report)["performance"]["transitionMs"]["count"].get<long>(); }

// Expects the run that wrote `b` to have ended as the one that wrote `a` did: its report byte
// for byte but for the frames' times, its chart, and its save, key by key and as a file.
void ExpectSameRun(const fs::path& reportA, const fs::path& saveA, const fs::path& reportB, const fs::path& saveB) {
    EXPECT_EQ(ReportWithoutTimes(reportA), ReportWithoutTimes(reportB));
    EXPECT_EQ(TransitionCount(reportA), TransitionCount(reportB));
    EXPECT_EQ(ReadFile(fs::path(reportA).replace_extension(".svg")), ReadFile(fs::path(reportB).replace_extension(".svg")));
    const std::string dump = SaveDump(saveA);
    EXPECT_NE(dump.find("LevelNum"), std::string::npos) << dump;
    EXPECT_EQ(dump, SaveDump(saveB));
    // The same writes in the same order: SQLite lays the pages out alike.
    EXPECT_TRUE(ReadFile(saveA) == ReadFile(saveB)) << "the save files differ byte for byte";
}

TEST_F(Replay, AnAutoplayedGuideAndLevelsOneAndTwoReplayHeadlessToTheSameReportAndSave) {
    const fs::path recording = dir / "run.rec";
    RunResult recorded = RunGame("--headless --autoplay --seed 1 --frames 20000 --save " + (dir / "a.db").string() +
                                 " --record " + recording.string() + " --report " + (dir / "a.json").string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const nlohmann::json a = ReadJson(dir / "a.json");
    ASSERT_GE(a["levelsWon"].get<int>(), 3) << "the guide and levels 1 and 2 are won";
    ASSERT_GT(a["purchases"].size(), 0u) << "the weapons screen was visited";
    // The command line's own seed and frames give way to the recording's.
    RunResult replayed = RunGame("--headless --seed 5 --frames 7 --replay " + recording.string() + " --save " +
                                 (dir / "b.db").string() + " --report " + (dir / "b.json").string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    ExpectSameRun(dir / "a.json", dir / "a.db", dir / "b.json", dir / "b.db");
}

// A window's run has real, uneven time steps and the window's size; a run without a window
// fixed steps and the interface's reference size, which a window of half that size replays
// exactly. Each is replayed where the table says and must end as it was recorded.
TEST_F(Replay, WindowedAndHeadlessRecordingsReplayInTheWindowAndHeadless) {
    struct Case {
        const char* name;
        bool recordInWindow, replayInWindow;
    };
    // The window is SDL's offscreen one: a real GL context with no display.
    struct Driver {
        const char* before = std::getenv("SDL_VIDEODRIVER");
        std::string kept = before ? before : "";
        Driver() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
        ~Driver() { before ? setenv("SDL_VIDEODRIVER", kept.c_str(), 1) : unsetenv("SDL_VIDEODRIVER"); }
    } driver;
    for (const Case& c : {Case{"window-to-window", true, true}, Case{"window-to-headless", true, false},
                          Case{"headless-to-window", false, true}}) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name;
        fs::create_directories(folder);
        const fs::path recording = folder / "run.rec";
        RunResult recorded = RunGame(std::string(c.recordInWindow ? "" : "--headless ") +
                                     "--autoplay --frames 300 --save " + (folder / "a.db").string() + " --record " +
                                     recording.string() + " --report " + (folder / "a.json").string());
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
        const std::vector<std::string> lines = ReadLines(recording);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.recordInWindow ? "steps real" : "steps fixed"), 1);
        RunResult replayed = RunGame(std::string(c.replayInWindow ? "" : "--headless ") + "--replay " + recording.string() +
                                     " --save " + (folder / "b.db").string() + " --report " + (folder / "b.json").string());
        ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
        ExpectSameRun(folder / "a.json", folder / "a.db", folder / "b.json", folder / "b.db");
    }
}

TEST_F(Replay, ADamagedRecordingIsRefusedNamingFileAndLineAndTouchingNoSave) {
    const fs::path good = dir / "good.rec";
    ASSERT_EQ(RunGame("--headless --autoplay --frames 300 --save :memory: --record " + good.string()).exitCode, 0);
    const std::vector<std::string> lines = ReadLines(good);
    const size_t play = static_cast<size_t>(std::find(lines.begin(), lines.end(), "play") - lines.begin());
    ASSERT_LT(play + 3, lines.size());
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> damage;
        size_t line;  // the line the error names
        const char* says;
    };
    const Case cases[] = {
        {"another format version", [](auto& l) { l[0] = "stillfire-recording 2"; }, 1, "format version 2"},
        {"not a recording", [](auto& l) { l[0] = "seed 1"; }, 1, "not a recording"},
        {"a damaged header", [](auto& l) { l[1] = "seed -x"; }, 2, "seed"},
        {"an unknown input", [&](auto& l) { l[play + 2] += " z 1"; }, play + 3, "\"z\""},
        {"a pointer cut short", [&](auto& l) { l[play + 1] = l[play + 1].substr(0, l[play + 1].find(" p ")) + " p 1 2"; },
         play + 2, "\"p\""},
        {"frames out of order", [&](auto& l) { std::swap(l[play + 1], l[play + 2]); }, play + 3, "not a frame number"},
        {"cut short before the end", [](auto& l) { l.pop_back(); }, lines.size() - 1, "no end line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> damaged = lines;
        c.damage(damaged);
        const fs::path recording = dir / "damaged.rec", save = dir / "save.db";
        WriteLines(recording, damaged);
        RunResult run = RunGame("--headless --replay " + recording.string() + " --save " + save.string());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_EQ(run.LinesWith(recording.string() + ", line " + std::to_string(c.line) + ":"), 1u) << run.output;
        EXPECT_EQ(run.LinesWith(c.says), 1u) << run.output;
        EXPECT_FALSE(fs::exists(save)) << "no save was opened";
    }
}

TEST_F(Replay, RecordingAndReplayingNeedASaveWithNoProgress) {
    const fs::path save = dir / "save.db", recording = dir / "run.rec";
    ASSERT_EQ(RunGame("--headless --frames 60 --save " + save.string()).exitCode, 0);  // the starting progress
    RunResult record = RunGame("--headless --autoplay --frames 60 --save " + save.string() + " --record " + recording.string());
    EXPECT_EQ(record.exitCode, 1) << record.output;
    EXPECT_EQ(record.LinesWith("--record needs a save with no progress"), 1u) << record.output;
    // From the same save cleared, it records; and that recording will not play into it again.
    ASSERT_EQ(RunGame("--headless --autoplay --frames 60 --reset-save --save " + save.string() + " --record " +
                      recording.string()).exitCode, 0);
    RunResult replay = RunGame("--headless --replay " + recording.string() + " --save " + save.string());
    EXPECT_EQ(replay.exitCode, 1) << replay.output;
    EXPECT_EQ(replay.LinesWith("--replay needs a save with no progress"), 1u) << replay.output;
}

}  // namespace
