// The built-in player with the skins: it takes the skin offer after a win and, on the start
// screen, wins on the skins screen what has become available (what the offers did not give)
// and wears the best of each kind.
// What it leaves in the save and on the soldier is what a person playing so would have.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"
#include "ProgramRun.h"

namespace {

using namespace program_test;

constexpr int kSkins = 20;
constexpr int kBaseHp = 1000;

class SkinsPlay : public ProgramDir {
protected:
    // The hit-point bonus of each skin of a kind, from the game's own tables.
    static nlohmann::json Bonuses(const char* table) {
        return ReadJson(fs::path(STILLFIRE_CONTENT_DIR) / "data" / table);
    }
    static int Bonus(const nlohmann::json& table, const std::string& row, int k) {
        return table.at(row + std::to_string(k)).at("AddHp").get<int>();
    }

    // A short run from the save in `save` that ends in play: the start screen's business, the
    // skins screen's included, is done by then.
    nlohmann::json PlayOnBriefly(const fs::path& save) {
        const fs::path report = dir / "brief.json";
        EXPECT_EQ(RunGameLogged("--headless --autoplay --frames 2400 --save " + save.string() + " --report " +
                                    report.string(),
                                dir / "brief.txt"),
                  0);
        const nlohmann::json r = ReadJson(report);
        EXPECT_EQ(r["levelsWon"], 0) << "the short run ends in the level it began";
        // In play, or fallen in the level it began: far along, the first pistol may not last the
        // run against the level's snipers. Either way the start screen was left behind.
        const std::string state = r["finalState"]["gameState"];
        EXPECT_TRUE(state == "Start" || (state == "End" && r["deaths"].get<int>() >= 1)) << r.dump(2);
        return r;
    }

    // The save holds exactly the skins the level count has made available, the worn ones are
    // the owned ones with the highest bonus, and the soldier's hit points are made of them.
    void ExpectWardrobe(const fs::path& save, const nlohmann::json& report) {
        const nlohmann::json heads = Bonuses("HeadData.json"), bodies = Bonuses("BodyData.json");
        auto store = std::move(engine::KeyValueStore::Open(save)).value();
        const int L = store->GetInt("LevelNum");
        int bestHead = 0, bestBody = 0;
        for (int k = 0; k < kSkins; ++k) {
            const bool bodyAvailable = 2 * k - 2 < L, headAvailable = 2 * k - 1 < L;
            EXPECT_EQ(store->GetInt("UnlockBodyIndex" + std::to_string(k)), bodyAvailable ? 1 : 0)
                << "body " << k << " at level count " << L;
            EXPECT_EQ(store->GetInt("UnlockHeadIndex" + std::to_string(k)), headAvailable ? 1 : 0)
                << "head " << k << " at level count " << L;
            if (bodyAvailable && Bonus(bodies, "Body", k) > Bonus(bodies, "Body", bestBody)) bestBody = k;
            if (headAvailable && Bonus(heads, "Head", k) > Bonus(heads, "Head", bestHead)) bestHead = k;
        }
        EXPECT_EQ(store->GetInt("BodyIndex"), bestBody);
        EXPECT_EQ(store->GetInt("HeadIndex"), bestHead);

        const nlohmann::json& soldier = report["soldier"];
        ASSERT_TRUE(soldier.is_object()) << report.dump(2);
        EXPECT_EQ(soldier["bodyIndex"], bestBody);
        EXPECT_EQ(soldier["headIndex"], bestHead);
        EXPECT_EQ(soldier["bodyBonus"], Bonus(bodies, "Body", bestBody));
        EXPECT_EQ(soldier["maxHp"].get<double>(), kBaseHp + Bonus(bodies, "Body", bestBody));
        EXPECT_EQ(soldier["headDamageBonus"], Bonus(heads, "Head", bestHead));
    }
};

TEST_F(SkinsPlay, FromAFreshSaveThroughLevelSixEveryAvailableSkinIsWonAndTheBestIsWorn) {
    const fs::path save = dir / "save.db";
    const fs::path report = dir / "report.json";
    ASSERT_EQ(RunGameLogged("--headless --autoplay --frames 64000 --seed 3 --save " + save.string() + " --report " +
                                report.string(),
                            dir / "log.txt"),
              0);
    ASSERT_GE(ReadJson(report)["finalState"]["LevelNum"].get<int>(), 6) << ReadJson(report).dump(2);
    const nlohmann::json brief = PlayOnBriefly(save);
    ExpectWardrobe(save, brief);
    EXPECT_GT(brief["soldier"]["bodyBonus"].get<int>(), 0);

    // Every offer was taken (a desktop run always has its video). Had they all been declined,
    // the skins screen wins the same skins on the next visit to the start screen.
    {
        auto store = std::move(engine::KeyValueStore::Open(save)).value();
        for (int k = 1; k < kSkins; ++k) {
            store->SetInt("UnlockBodyIndex" + std::to_string(k), 0);
            store->SetInt("UnlockHeadIndex" + std::to_string(k), 0);
        }
        store->SetInt("BodyIndex", 0);
        store->SetInt("HeadIndex", 0);
    }
    ExpectWardrobe(save, PlayOnBriefly(save));
}

// Far along with nothing won yet (a save from before the skins): most cards lie off to the side
// of their list, and the player drags each list until the card it wants is in view.
TEST_F(SkinsPlay, CardsOffToTheSideAreDraggedIntoViewAndWon) {
    const fs::path save = dir / "save.db";
    ASSERT_EQ(RunGame("--headless --frames 30 --save " + save.string()).exitCode, 0);  // the starting progress
    {
        auto store = std::move(engine::KeyValueStore::Open(save)).value();
        store->SetInt("NewGame", 1);
        store->SetInt("LevelNum", 30);
    }
    const nlohmann::json brief = PlayOnBriefly(save);
    ExpectWardrobe(save, brief);
    EXPECT_EQ(brief["soldier"]["bodyIndex"], 15) << "the last body a level count of 30 makes available";
}

}  // namespace
