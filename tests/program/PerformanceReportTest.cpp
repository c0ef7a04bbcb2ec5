// The report's "performance": the program's own measure of its frames. Times differ from run to
// run and machine to machine, so only their order and consistency are checked here, and the
// counts that do not depend on the machine (how many transitions, which frames were measured).
#include <algorithm>
#include <set>
#include <string>

#include "ProgramRun.h"

namespace {

using namespace program_test;

class PerformanceReport : public ProgramDir {};

constexpr long kFrames = 10000;     // the guide level and level 1, with lift rides and two wins
constexpr long kWarmUpFrames = 600;  // the program's own warm-up before allocations are measured

TEST_F(PerformanceReport, FiguresAreOrderedAndTransitionsAreTheMiniLevelsBuiltAfterTheFirst) {
    for (const bool counting : {false, true}) {
        SCOPED_TRACE(counting ? "--count-allocations" : "without --count-allocations");
        const fs::path report = dir / "report.json";
        RunResult run = RunGame("--headless --autoplay --seed 1 --frames " + std::to_string(kFrames) +
                                " --save :memory: --report " + report.string() +
                                (counting ? " --count-allocations" : ""));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json r = ReadJson(report);
        ASSERT_TRUE(r.contains("performance")) << r.dump(2);
        const nlohmann::json& p = r["performance"];

        const nlohmann::json& frame = p["frameMs"];
        const double median = frame["median"], p99 = frame["p99"], max = frame["max"];
        EXPECT_GT(median, 0);
        EXPECT_LE(median, p99);
        EXPECT_LE(p99, max);
        const nlohmann::json& slowest = frame["slowest"];
        ASSERT_EQ(slowest.size(), 10u);
        EXPECT_EQ(slowest[0]["ms"].get<double>(), max);
        std::set<long> listed, transitionFrames;
        double transitionsListedMax = 0;
        for (size_t i = 0; i < slowest.size(); ++i) {
            const nlohmann::json& f = slowest[i];
            if (i > 0) {
                EXPECT_LE(f["ms"].get<double>(), slowest[i - 1]["ms"].get<double>()) << "sorted, slowest first";
            }
            const long at = f["frame"];
            EXPECT_TRUE(at >= 1 && at <= kFrames) << at;
            EXPECT_TRUE(listed.insert(at).second) << "frame " << at << " listed twice";
            const std::string kind = f["kind"];
            EXPECT_TRUE(kind == "first" || kind == "transition" || kind == "other") << kind;
            EXPECT_EQ(kind == "first", at == 1) << "frame " << at << " is " << kind;
            if (kind == "transition") {
                transitionFrames.insert(at);
                transitionsListedMax = std::max(transitionsListedMax, f["ms"].get<double>());
            }
        }

        // Each cleared mini level is left by its lift and each won level goes back to the start
        // screen, both through the transition that builds the next mini level; a run may stop
        // while the last lift still rides (every death is revived: no return by a failure).
        const nlohmann::json& transitions = p["transitionMs"];
        const int count = transitions["count"];
        const int built = r["miniLevelsCleared"].get<int>() + r["levelsWon"].get<int>();
        EXPECT_GE(r["levelsWon"].get<int>(), 1) << r.dump(2);
        EXPECT_TRUE(count == built || count == built - 1) << count << " transitions for " << built << " mini levels built";
        EXPECT_EQ(r["deaths"], r["revivals"]);
        EXPECT_LE(transitions["median"].get<double>(), transitions["max"].get<double>());
        EXPECT_GE(transitions["max"].get<double>(), transitionsListedMax);

        ASSERT_EQ(p.contains("allocations"), counting) << p.dump(2);
        if (!counting) continue;
        const nlohmann::json& a = p["allocations"];
        EXPECT_EQ(a["warmUpFrames"], kWarmUpFrames);
        // Left out: the warm-up, and each transition with the new mini level's first frame.
        const long measured = a["frames"];
        EXPECT_LE(measured, kFrames - kWarmUpFrames);
        EXPECT_GE(measured, kFrames - kWarmUpFrames - 2 * count);
        const long allocated = a["framesThatAllocated"];
        EXPECT_LE(allocated, measured);
        const nlohmann::json& most = a["most"];
        EXPECT_EQ(most.size(), std::min<size_t>(10, static_cast<size_t>(allocated)));
        EXPECT_EQ(a["mostInOneFrame"], most.empty() ? nlohmann::json(0) : most[0]["allocations"]);
        // Frames of play itself are some of the measured ones, the fight running most of a run.
        const nlohmann::json& play = a["inPlay"];
        const long playFrames = play["frames"];
        EXPECT_LE(playFrames, measured);
        EXPECT_GT(playFrames, measured / 2) << "a run is mostly play";
        EXPECT_LE(play["framesThatAllocated"].get<long>(), std::min(playFrames, allocated));
        EXPECT_LE(play["mostInOneFrame"].get<long>(), a["mostInOneFrame"].get<long>());
        for (size_t i = 0; i < most.size(); ++i) {
            const nlohmann::json& f = most[i];
            if (i > 0) {
                EXPECT_LE(f["allocations"].get<long>(), most[i - 1]["allocations"].get<long>()) << "sorted, most first";
            }
            EXPECT_GT(f["allocations"].get<long>(), 0);
            EXPECT_LE(f["physicsLibrary"].get<long>(), f["allocations"].get<long>());
            const long at = f["frame"];
            EXPECT_GT(at, kWarmUpFrames);
            EXPECT_FALSE(transitionFrames.count(at)) << "frame " << at << " is a transition, never measured";
        }
    }
}

// The real maps of the guide level and levels 1 to 4, with their lifts, coins, grenades and the
// game screen shown at each start: play takes nothing from the heap once warmed up, but in one
// frame in a thousand, and never more than a few allocations in one frame.
TEST_F(PerformanceReport, PlayOfTheRealMiniLevelsStaysOffTheHeap) {
    const fs::path report = dir / "report.json";
    RunResult run = RunGame("--headless --autoplay --seed 2 --frames 34000 --save :memory: --count-allocations --report " +
                            report.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json r = ReadJson(report);
    ASSERT_GE(r["levelsWon"].get<int>(), 4) << r.dump(2);
    const nlohmann::json& play = r["performance"]["allocations"]["inPlay"];
    const long frames = play["frames"], allocated = play["framesThatAllocated"];
    EXPECT_GT(frames, 10000) << play.dump();
    EXPECT_LE(allocated * 1000, frames) << play.dump() << " (STILLFIRE_TRACE_ALLOCATIONS=N with "
                                           "STILLFIRE_TRACE_FROM_FRAME=F prints who allocates)";
    EXPECT_LE(play["mostInOneFrame"].get<long>(), 10) << play.dump();
}

}  // namespace
