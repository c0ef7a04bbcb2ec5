// The game with the desktop stand-in host, played by the built-in player from a fresh save
// through the guide level and level 1: every analytics document of that play, in order, lands
// as one line of the analytics file, strings as strings and integers as integers.
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace program_test {
namespace {

class HostSimPlay : public ProgramDir {};

TEST_F(HostSimPlay, TheAnalyticsFileHoldsEveryDocumentOfTheFirstTwoWinsInOrder) {
    const fs::path analytics = dir / "analytics.jsonl";
    const fs::path report = dir / "report.json";
    // 14500 frames: both wins and their offers, and the game screen of level 2 opening.
    const RunResult run = RunGame("--host sim --autoplay --headless --frames 14500 --seed 3 --save " +
                                  (dir / "save.db").string() + " --analytics " + analytics.string() +
                                  " --report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadJson(report)["levelsWon"], 2) << run.output;

    const std::vector<std::string> expected = {
        // The loading screen starts.
        R"({"eventName":"levelpro","data":{"startloading":"1"}})",
        // The start-up opens and hides the skins screen once: the worn body and head cards are
        // put on (body 0, head 0 on a fresh save); a start-up opening reports no screen shown.
        R"({"eventName":"btnclick","data":{"skinbodyindex":0}})",
        R"({"eventName":"btnclick","data":{"skinheadindex":0}})",
        // Start: the game screen opens on each of the guide level's three mini levels.
        R"({"eventName":"levelpro","data":{"gameLevelPro":"0/0"}})",
        R"({"eventName":"levelpro","data":{"gameLevelPro":"0/1"}})",
        R"({"eventName":"levelpro","data":{"gameLevelPro":"0/2"}})",
        // The guide level is won; the reward is collected without its video.
        R"({"eventName":"levelpro","data":{"first_leader":"1"}})",
        // The skin offer after the guide level (level count 1): body 1, taken by its video,
        // watched to the end on the stand-in's panel; the won body is worn.
        R"({"eventName":"btnclick","data":{"getskin_click":1}})",
        R"({"eventName":"video","data":{"getskin_video":"Body1"}})",
        R"({"eventName":"btnclick","data":{"skinbodyindex":1}})",
        // Back on the start screen the player visits the weapons screen.
        R"({"eventName":"uishow","data":{"weaponui":"1"}})",
        // Level 1, three mini levels.
        R"({"eventName":"levelpro","data":{"gameLevelPro":"1/0"}})",
        R"({"eventName":"levelpro","data":{"gameLevelPro":"1/1"}})",
        R"({"eventName":"levelpro","data":{"gameLevelPro":"1/2"}})",
        // Won: the level count before the raise, an integer.
        R"({"eventName":"levelpro","data":{"win":1}})",
        // The skin offer at level count 2: head 1, by its video; worn.
        R"({"eventName":"btnclick","data":{"getskin_click":1}})",
        R"({"eventName":"video","data":{"getskin_video":"Head1"}})",
        R"({"eventName":"btnclick","data":{"skinheadindex":1}})",
        // The weapons screen again, then level 2's first mini level.
        R"({"eventName":"uishow","data":{"weaponui":"1"}})",
        R"({"eventName":"levelpro","data":{"gameLevelPro":"2/0"}})",
    };
    std::ifstream in(analytics);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace program_test
