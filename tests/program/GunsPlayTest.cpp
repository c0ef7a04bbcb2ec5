// The built-in player with the guns: it takes the new-gun offers after the first wins and, on
// the start screen, fills the slots with its strongest guns on the weapons screen and spends
// coins and diamonds on the gun in hand while it can pay for a step.
// What it leaves in the save is what a careful person playing so would have, and every coin
// and diamond it paid is accounted for by the prices of the steps the save shows.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"
#include "ProgramRun.h"

namespace {

using namespace program_test;

const std::array<std::string, 6> kGuns = {"PistolDefault",      "AssaultRifleDefault", "SMGDefault",
                                          "SniperRifleDefault", "HuntingRifleDefault", "GrenadeDefault"};
constexpr int kMaxLevel = 30, kMaxBreaks = 5, kStage = 5;

// The price of the upgrade from level l and of the break-through from b break-throughs.
long long UpgradePrice(int l) { return 100LL * l + 100; }
long long BreakPrice(int b) { return 200LL * b + 200; }

// The attack a card shows: the table's attack raised 15 % per upgrade and 20 % per
// break-through, multiplied in 32-bit float and rounded down.
int Attack(int atk, int level, int breaks) {
    float up = 1.0f, brk = 1.0f;
    for (int i = 0; i < level; ++i) up *= 1.15f;
    for (int i = 0; i < breaks; ++i) brk *= 1.2f;
    return static_cast<int>(std::floor(brk * (up * static_cast<float>(atk))));
}

class GunsPlay : public ProgramDir {};

TEST_F(GunsPlay, FromAFreshSaveThroughLevelSixEveryGunIsHadAndEveryCoinSpentIsAStepBought) {
    const fs::path save = dir / "save.db";
    const fs::path report = dir / "report.json", brief = dir / "brief.json";
    ASSERT_EQ(RunGameLogged("--headless --autoplay --frames 64000 --seed 3 --save " + save.string() + " --report " +
                                report.string(),
                            dir / "log.txt"),
              0);
    const nlohmann::json r = ReadJson(report);
    ASSERT_GE(r["finalState"]["LevelNum"].get<int>(), 6) << r.dump(2);
    // A short run on from the save: the start screen's business is done by the time it plays.
    ASSERT_EQ(RunGameLogged("--headless --autoplay --frames 2400 --save " + save.string() + " --report " +
                                brief.string(),
                            dir / "brief.txt"),
              0);
    const nlohmann::json b = ReadJson(brief);
    ASSERT_EQ(b["levelsWon"], 0) << "the short run ends in the level it began";

    const nlohmann::json table = ReadJson(fs::path(STILLFIRE_CONTENT_DIR) / "data" / "GunData.json");
    auto store = std::move(engine::KeyValueStore::Open(save)).value();
    EXPECT_EQ(store->GetInt("WeaponNum"), 6);

    // Each purchase cost the price of its step, and all of them together what the save's
    // upgrade levels and break-throughs add up to.
    long long coins = 0, diamonds = 0;
    int purchases = 0;
    for (const nlohmann::json* run : {&r, &b}) {
        for (const nlohmann::json& p : (*run)["purchases"]) {
            const bool breakThrough = p["step"] == "breakThrough";
            const int level = p["level"], breaks = p["breaks"];
            EXPECT_EQ(p["coins"].get<long long>(), breakThrough ? 0 : UpgradePrice(level - 1)) << p.dump();
            EXPECT_EQ(p["diamonds"].get<long long>(), breakThrough ? BreakPrice(breaks - 1) : 0) << p.dump();
            ++purchases;
        }
        coins += (*run)["spent"]["coins"].get<long long>();
        diamonds += (*run)["spent"]["diamonds"].get<long long>();
    }
    long long coinsInSave = 0, diamondsInSave = 0;
    std::array<int, 6> strength{};
    for (size_t g = 0; g < kGuns.size(); ++g) {
        const std::string& gun = kGuns[g];
        EXPECT_EQ(store->GetInt(gun), 1) << gun << " is unlocked";
        const int level = store->GetInt(gun + "LevelNum"), breaks = store->GetInt(gun + "LevelBreakNum");
        EXPECT_LE(level, kMaxLevel) << gun;
        EXPECT_LE(breaks, kMaxBreaks) << gun;
        // Upgrades wait for the break-through after every fifth: the course stays in its stage.
        EXPECT_GE(level - kStage * breaks, 0) << gun;
        EXPECT_LE(level - kStage * breaks, kStage) << gun;
        for (int l = 0; l < level; ++l) coinsInSave += UpgradePrice(l);
        for (int k = 0; k < breaks; ++k) diamondsInSave += BreakPrice(k);
        strength[g] = Attack(table.at(gun).at("Atk").get<int>(), level, breaks);
    }
    EXPECT_GT(purchases, 0) << "the rewards of six wins buy some steps";
    EXPECT_EQ(coins, coinsInSave);
    EXPECT_EQ(diamonds, diamondsInSave);

    // The slots hold the strongest guns, strongest first; the gun in hand is in slot 0.
    std::array<int, 4> slotStrength{};
    for (int k = 0; k < 4; ++k) {
        const std::string gun = store->GetString("UseGunIndex" + std::to_string(k));
        size_t g = 0;
        while (g < kGuns.size() && kGuns[g] != gun) ++g;
        ASSERT_LT(g, kGuns.size()) << "slot " << k << " holds a gun: '" << gun << "'";
        slotStrength[static_cast<size_t>(k)] = strength[g];
        strength[g] = -1;  // taken
        if (k > 0) {
            EXPECT_GE(slotStrength[static_cast<size_t>(k - 1)], slotStrength[static_cast<size_t>(k)]) << k;
        }
    }
    for (size_t g = 0; g < kGuns.size(); ++g)
        EXPECT_LE(strength[g], slotStrength[3]) << kGuns[g] << " is stronger than a slotted gun";

    // A careful player stops only when the next step of the gun in hand cannot be paid.
    const std::string inHand = store->GetString("UseGunIndex0");
    const int level = store->GetInt(inHand + "LevelNum"), breaks = store->GetInt(inHand + "LevelBreakNum");
    if (level < kMaxLevel && level - kStage * breaks >= kStage) {
        EXPECT_LT(store->GetInt("Diamond"), BreakPrice(breaks)) << inHand;
    } else if (level < kMaxLevel) {
        EXPECT_LT(store->GetInt("Money"), UpgradePrice(level)) << inHand;
    }
}

}  // namespace
