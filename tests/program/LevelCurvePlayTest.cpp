// The levels as the balance tool plays them: every level 1..16 can be won by the built-in
// player from the save it has on reaching it (revivals taken), a run told to stop when its
// level ends stops there with the level's record in the report, and a player who declines the
// revival loses the level at its first death, the killer's kind counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "engine/store/KeyValueStore.h"

namespace {

using namespace program_test;

class LevelCurve : public ProgramDir {
protected:
    nlohmann::json PlayLevel(const fs::path& save, const std::string& flags, long frames, const std::string& name) {
        const fs::path report = dir / (name + ".json");
        const std::string args = "--headless --autoplay --until-level-ends " + flags + " --frames " +
                                 std::to_string(frames) + " --save " + save.string() + " --report " + report.string();
        EXPECT_EQ(RunGameLogged(args, dir / (name + ".log")), 0) << name;
        return ReadJson(report);
    }
};

// One save played from the start, as the balance tool prepares its saves: each run plays one
// level to its win and stops back on the start screen, and the next run goes on from there.
// About 20 s in all: the guide level and levels 1..16, one after another.
TEST_F(LevelCurve, EveryLevelFromOneToSixteenIsWonOnOneSeedWithRevivals) {
    constexpr long kFramesALevel = 60 * 60 * 8;  // eight minutes of game time
    const nlohmann::json table = ReadJson(fs::path(STILLFIRE_CONTENT_DIR) / "data" / "LevelData.json");
    const fs::path save = dir / "save.db";
    for (int level = 0; level <= 16; ++level) {
        const std::string name = "level" + std::to_string(level);
        const nlohmann::json r = PlayLevel(save, level == 0 ? "--reset-save" : "", kFramesALevel, name);
        ASSERT_TRUE(r["levelEnds"].is_array() && r["levelEnds"].size() == 1) << name << ": " << r.dump(1);
        const nlohmann::json& end = r["levelEnds"][0];
        ASSERT_EQ(end["outcome"], "won") << name << " in " << r["frames"] << " frames, " << r["deaths"] << " deaths";
        EXPECT_EQ(end["LevelNum"], level);
        EXPECT_LT(r["frames"].get<long>(), kFramesALevel) << name << ": the run stopped when the level ended";
        EXPECT_EQ(r["finalState"]["LevelNum"], level + 1) << name << ": back on the start screen, the reward paid";
        EXPECT_GT(end["hp"].get<double>(), 0) << name;
        EXPECT_LE(end["hp"].get<double>(), end["maxHp"].get<double>()) << name;
        const size_t minis = table["Level" + std::to_string(level)]["MiniLevel"].size();
        ASSERT_EQ(r["miniLevels"].size(), minis) << name << ": one time for each mini level cleared";
        for (const nlohmann::json& m : r["miniLevels"]) EXPECT_GT(m["seconds"].get<double>(), 0) << name;
        EXPECT_EQ(r["deaths"], r["revivals"]) << name << ": every death was revived";
    }
}

// Level 16 with nothing but the first pistol: the soldier falls. Declining the revival ends the
// level there and then; taking it plays on.
TEST_F(LevelCurve, DecliningTheRevivalLosesTheLevelAtTheFirstDeath) {
    const fs::path save = dir / "save.db";
    ASSERT_EQ(RunGameLogged("--headless --frames 60 --save " + save.string(), dir / "new.log"), 0);
    {
        auto store = engine::KeyValueStore::Open(save);
        ASSERT_TRUE(store.ok()) << store.error();
        (*store)->SetInt("LevelNum", 16);
    }
    const fs::path keep = dir / "level16.db";
    fs::copy_file(save, keep);

    constexpr long kFrames = 60000;
    const nlohmann::json declined = PlayLevel(save, "--no-revivals --seed 3", kFrames, "declined");
    EXPECT_EQ(declined["deaths"], 1);
    EXPECT_EQ(declined["revivals"], 0);
    EXPECT_LT(declined["frames"].get<long>(), kFrames) << "the run stopped when the level was lost";
    ASSERT_EQ(declined["levelEnds"].size(), 1u) << declined.dump(1);
    EXPECT_EQ(declined["levelEnds"][0]["outcome"], "failed");
    EXPECT_EQ(declined["levelEnds"][0]["LevelNum"], 16);
    EXPECT_EQ(declined["levelEnds"][0]["deaths"], 1);
    EXPECT_EQ(declined["finalState"]["returnState"], "NoReSelf") << "the fail screen's return was tapped";
    EXPECT_EQ(declined["finalState"]["LevelNum"], 16);
    const nlohmann::json& by = declined["deathsByEnemyKind"];
    ASSERT_EQ(by.size(), 1u) << by.dump();
    EXPECT_NE(by.begin().key(), "unknown") << "the soldier knows which enemy brought him down";
    EXPECT_EQ(by.begin().value(), 1);

    const nlohmann::json taken = PlayLevel(keep, "--seed 3", declined["frames"].get<long>() + 600, "taken");
    EXPECT_GE(taken["revivals"].get<int>(), 1);
    EXPECT_TRUE(taken["levelEnds"].empty()) << "a revived soldier plays on: " << taken["levelEnds"].dump();
}

}  // namespace
