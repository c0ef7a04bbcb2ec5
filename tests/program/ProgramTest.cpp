// The game program end to end: a first run writes the starting progress into a new save
// file, a second run keeps it, the level count is folded, and bad content stops the start-up
// with one message that names the table, the row and the member.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"
#include "ProgramRun.h"

namespace {

using namespace program_test;

class Program : public ProgramDir {};

TEST_F(Program, FirstRunWritesStartingProgressAndASecondRunKeepsIt) {
    const fs::path save = dir / "new" / "save.db";
    const fs::path report = dir / "report.json";
    RunResult first = RunGame("--headless --frames 120 --save " + save.string() + " --report " + report.string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(fs::exists(save));
    nlohmann::json r = ReadJson(report);
    EXPECT_EQ(r["frames"], 120);
    EXPECT_EQ(r["finalState"]["levelNum"], 0) << "a first run plays the guide level";
    EXPECT_EQ(r["finalState"]["gameLeader"], true);
    EXPECT_EQ(r["finalState"]["UseGunName"], "PistolDefault");
    EXPECT_EQ(r["finalState"]["WeaponNum"], 1);

    {
        auto store = engine::KeyValueStore::Open(save);
        ASSERT_TRUE(store.ok()) << store.error();
        EXPECT_EQ((*store)->GetString("UseGunIndex0"), "PistolDefault");
        EXPECT_EQ((*store)->GetInt("PistolDefault"), 1);
        EXPECT_EQ((*store)->GetInt("UnlockHeadIndex0"), 1);
        EXPECT_EQ((*store)->GetInt("UnlockBodyIndex0"), 1);
        // As if the player had won 20 levels and collected money since.
        (*store)->SetInt("NewGame", 1);
        (*store)->SetInt("LevelNum", 20);
        (*store)->SetInt("Money", 345);
        (*store)->SetInt("MiniLevelNum", 2);
        (*store)->SetString("UseGunIndex1", "SMGDefault");
    }

    RunResult second = RunGame("--headless --frames 120 --save " + save.string() + " --report " + report.string());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    r = ReadJson(report);
    EXPECT_EQ(r["finalState"]["levelNum"], 4) << "20 levels won fold to level 4";
    EXPECT_EQ(r["finalState"]["gameLeader"], false);
    EXPECT_EQ(r["finalState"]["Money"], 345);
    EXPECT_EQ(r["finalState"]["MiniLevelNum"], 0) << "every start begins at the level's first mini level";
    auto store = engine::KeyValueStore::Open(save);
    ASSERT_TRUE(store.ok());
    EXPECT_EQ((*store)->GetString("UseGunIndex1"), "SMGDefault") << "a later run does not write the starting guns again";
}

TEST_F(Program, ResetSaveStartsFromEmptyProgress) {
    const fs::path save = dir / "save.db";
    {
        auto store = engine::KeyValueStore::Open(save);
        ASSERT_TRUE(store.ok());
        (*store)->SetInt("NewGame", 1);
        (*store)->SetInt("Money", 99);
    }
    const fs::path report = dir / "report.json";
    RunResult run = RunGame("--headless --frames 5 --reset-save --save " + save.string() + " --report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json r = ReadJson(report);
    EXPECT_EQ(r["finalState"]["Money"], 0);
    EXPECT_EQ(r["finalState"]["gameLeader"], true);
}

TEST_F(Program, ABrokenTableStopsTheStartUpNamingTableRowAndMember) {
    const fs::path content = dir / "content";
    fs::copy(STILLFIRE_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path guns = content / "data" / "GunData.json";
    nlohmann::json table = ReadJson(guns);
    table["SMGDefault"]["Scope"] = "far";
    std::ofstream(guns) << table.dump(2);
    const fs::path save = dir / "save.db";
    RunResult run = RunGame("--headless --frames 5 --content " + content.string() + " --save " + save.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("GunData"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SMGDefault"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Scope"), std::string::npos) << run.output;
}

TEST_F(Program, TheContentCheckPassesOnTheShippedContent) {
    RunResult run = RunGame("--validate-content");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("content OK"), std::string::npos) << run.output;
}

// Replaces the first occurrence of `from` in a content file.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    s.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << s;
}

TEST_F(Program, TheContentCheckNamesEveryFaultWithItsFileAndLine) {
    const fs::path content = dir / "content";
    fs::copy(STILLFIRE_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path levels = content / "levels";
    Edit(levels / "Level0_1.map", "~~~~~~~#..e....3...f..#~~~~~~~", "~~~~~~~#..e....3...f..#~~%~~~~");
    Edit(levels / "Level2_0.map", " Pistol ", " Cannoneer ");
    // A wall across the passage between the two halls cuts the end lift off.
    Edit(levels / "Level1_0.map", "~~~~~~~~~~~#......#~~~~~~~~~~~\n~~~~~~~~~~~#......#~~~~~~~~~~~",
         "~~~~~~~~~~~#......#~~~~~~~~~~~\n~~~~~~~~~~~########~~~~~~~~~~~");
    Edit(content / "prefabs" / "Props" / "Coin.json", "\"type\": \"MoneyProp\"", "\"type\": \"MoneyProp\", \"speed\": 3");
    // The grenade arms its landing ring by the name of the ring's state.
    const fs::path ring = content / "animations" / "Fx" / "GrenadeScope.json";
    Edit(ring, "\"default\": \"FX_Wepn_Scope_01\"", "\"default\": \"FX_Wepn_Scope_02\"");
    Edit(ring, "\"name\": \"FX_Wepn_Scope_01\"", "\"name\": \"FX_Wepn_Scope_02\"");

    // The event the transition screen's registration declares it is called by, renamed.
    Edit(content / "animations" / "UI" / "SkipAnimation.json", "\"SkipToIsEnd\"", "\"SkipToDone\"");
    // Pictures: one leading out of the pictures, one that was never drawn; a sound that is no sound.
    Edit(content / "prefabs" / "UI" / "EnemyArrow.json", "\"sprite\": \"UI/ArrowPatrol\"", "\"sprite\": \"../../../etc/passwd\"");
    Edit(content / "prefabs" / "UI" / "EnemyArrow.json", "\"sprite\": \"UI/AimCanShoot\"", "\"sprite\": \"UI/NeverDrawn\"");
    fs::create_directories(content / "audio");
    std::ofstream(content / "audio" / "Hiss.wav") << "not a sound";
    Edit(content / "prefabs" / "SoundManager.json", "\"btnClick\": \"audio/BtnClick.wav\"", "\"btnClick\": \"audio/Hiss.wav\"");
    RunResult run = RunGame("--validate-content --content " + content.string());
    EXPECT_EQ(run.exitCode, 1);
    for (const char* expected : {"levels/Level0_1.map:13", "'%'", "levels/Level2_0.map:", "Cannoneer",
                                 "levels/Level1_0.map: the end lift cannot be reached", "prefabs/Props/Coin.json",
                                 "\"speed\"", "prefabs/Bullets/EnemyGrenade.json", "no state \"FX_Wepn_Scope_01\"",
                                 "prefabs/UI/SkipAnimationUI.json: object \"SkipAnimationUI\": controller \"UI/SkipAnimation\" calls no \"SkipToIsEnd\"",
                                 "prefabs/UI/EnemyArrow.json: object", "Image.sprite: sprite resource path \"../../../etc/passwd\"",
                                 "\"UI/NeverDrawn\" has no picture", "object \"SoundManager\": SoundManager \"audio/Hiss.wav\": audio: cannot load"})
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << " in:\n" << run.output;
}

TEST_F(Program, ABrokenMapStopsTheGameNamingItsLineInsteadOfPlayingHalfALevel) {
    const fs::path content = dir / "content";
    fs::copy(STILLFIRE_CONTENT_DIR, content, fs::copy_options::recursive);
    Edit(content / "levels" / "Level0_0.map", "@@@@", "@%@@");
    // The loading screen reads the first mini level's map before the game begins.
    RunResult run = RunGame("--headless --frames 120 --save :memory: --content " + content.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("cannot load the game"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Level0_0.map:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("'%'"), std::string::npos) << run.output;
}

// The built-in player from a given save, through every screen by their buttons: it starts
// levels, wins them (collecting the plain reward), dies and takes the revival, and is back on
// the start screen after each win. The save then holds what the wins are worth: the level
// count raised once per win, 100 coins and 10 diamonds per level count reached, on top of the
// coins picked up; and the guns the first wins grant, each in its slot.
struct Played {
    int wins = 0, fromLevel = 0;
    nlohmann::json report;
};
Played ExpectAutoplayerPlays(const fs::path& save, const fs::path& report, long frames, int atLeastWins) {
    Played played;
    {
        auto store = std::move(engine::KeyValueStore::Open(save)).value();
        played.fromLevel = store->GetInt("LevelNum");
    }
    RunResult run = RunGame("--headless --autoplay --seed 1 --frames " + std::to_string(frames) + " --save " +
                            save.string() + " --report " + report.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    played.report = ReadJson(report);
    const nlohmann::json& r = played.report;
    played.wins = r["levelsWon"].get<int>();
    EXPECT_GE(played.wins, atLeastWins) << r.dump(2);
    EXPECT_GE(r["miniLevelsCleared"].get<int>(), 2 * played.wins) << "every lift ridden";
    // Each death was revived from the fail screen, but for one the run's last frame may cut
    // short (the soldier down, the fail screen not yet tapped).
    // (The end state alone does not say so: it also holds while a lift carries him on.)
    const nlohmann::json& soldier = r["soldier"];
    const int cutShort = soldier.is_object() && soldier.contains("hp") && soldier["hp"].get<double>() <= 0;
    EXPECT_EQ(r["revivals"].get<int>(), r["deaths"].get<int>() - cutShort) << "each death was revived";
    auto store = std::move(engine::KeyValueStore::Open(save)).value();
    EXPECT_EQ(store->GetInt("NewGame"), 1);
    EXPECT_EQ(store->GetInt("LevelNum"), played.fromLevel + played.wins);
    int levelCounts = 0;
    for (int L = played.fromLevel + 1; L <= played.fromLevel + played.wins; ++L) levelCounts += L;
    // Less what was spent on the weapons screen.
    EXPECT_EQ(store->GetInt("Money"), r["coinsPickedUp"].get<int>() + 100 * levelCounts - r["spent"]["coins"].get<int>())
        << "each coin saved once";
    EXPECT_EQ(store->GetInt("Diamond"), 10 * levelCounts - r["spent"]["diamonds"].get<int>());
    return played;
}

TEST_F(Program, TheAutoplayerPlaysTheGuideAndLevelsOneToThreeThroughTheScreens) {
    const fs::path save = dir / "save.db";
    ASSERT_EQ(RunGame("--headless --frames 60 --save " + save.string()).exitCode, 0);  // a fresh save
    const Played played = ExpectAutoplayerPlays(save, dir / "report.json", 34000, 4);
    auto store = std::move(engine::KeyValueStore::Open(save)).value();
    // The wins that raise the level count to 1, 2 and 3 grant the rifle, the sub-machine gun and
    // the sniper rifle beside the pistol, and the four slots hold four different owned guns
    // (which ones, and where, is the player's choice on the weapons screen).
    for (const char* gun : {"PistolDefault", "AssaultRifleDefault", "SMGDefault", "SniperRifleDefault"})
        EXPECT_EQ(store->GetInt(gun), 1) << gun;
    std::set<std::string> slotted;
    for (int i = 0; i < 4; ++i) {
        const std::string gun = store->GetString("UseGunIndex" + std::to_string(i));
        EXPECT_EQ(store->GetInt(gun), 1) << "slot " << i << ": '" << gun << "'";
        slotted.insert(gun);
    }
    EXPECT_EQ(slotted.size(), 4u);
    // The new-gun offers after the fourth and fifth wins are taken by their videos: the hunting
    // rifle and the grenade launcher are won, in no slot.
    const int levelNum = store->GetInt("LevelNum");
    EXPECT_EQ(store->GetInt("HuntingRifleDefault"), levelNum >= 4 ? 1 : 0);
    EXPECT_EQ(store->GetInt("GrenadeDefault"), levelNum >= 5 ? 1 : 0);
    EXPECT_EQ(store->GetInt("WeaponNum"), 4 + (levelNum >= 4) + (levelNum >= 5));
}

TEST_F(Program, TheAutoplayerGoesOnFromASaveThatHasWonTheGuide) {
    const fs::path save = dir / "save.db";
    ASSERT_EQ(RunGame("--headless --frames 60 --save " + save.string()).exitCode, 0);  // the starting progress
    {
        auto store = std::move(engine::KeyValueStore::Open(save)).value();
        store->SetInt("NewGame", 1);
        store->SetInt("LevelNum", 1);
    }
    ExpectAutoplayerPlays(save, dir / "report.json", 16000, 1);
}

TEST_F(Program, HelpListsTheFlags) {
    RunResult run = RunGame("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* flag : {"--headless", "--frames", "--seed", "--save", "--reset-save", "--content", "--report",
                             "--validate-content", "--autoplay", "--count-allocations", "--no-revivals",
                             "--until-level-ends", "--list-backups", "--restore-save", "--record", "--replay", "--frame-rate"})
        EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
}

// A mistake on the command line ends at once with the usual code 2 and a line naming the flag,
// before any window, save or content is touched.
TEST_F(Program, AMistakeOnTheCommandLineExitsTwoNamingTheFlag) {
    struct Case {
        const char* args;
        const char* named;
    };
    const Case cases[] = {
        {"--frames abc", "--frames"},          {"--frames -3", "--frames"},
        {"--host moon", "--host"},             {"--host-fill 2", "--host-fill"},
        {"--save '' --headless", "--save"},    {"--no-such-flag", "--no-such-flag"},
        {"--at-frame 5", "--screenshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult run = RunGame(c.args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("LoadingScene"), std::string::npos) << "nothing started: " << run.output;
    }
}

}  // namespace
