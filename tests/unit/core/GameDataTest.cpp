#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"

using game::GameData;

namespace {

class GameDataTest : public ::testing::Test {
protected:
    GameDataTest() : store_(std::move(engine::KeyValueStore::Open(":memory:")).value()) {
        world_.SetStore(store_.get());
        GameData::ResetInstance();
    }
    ~GameDataTest() override { GameData::ResetInstance(); }

    GameData& data() { return GameData::GetInstance(); }

    std::unique_ptr<engine::KeyValueStore> store_;
    engine::World world_{engine::WorldSettings{}};
};

}  // namespace

TEST_F(GameDataTest, AnEmptyStoreReadsZeroAndEmptyStrings) {
    GameData& d = data();
    for (int value :
         {d.NewGame(), d.LevelNum(), d.SceneLevelNum(), d.MiniLevelNum(), d.Money(), d.Diamond(),
          d.WeaponNum(), d.HeadIndex(), d.BodyIndex(), d.GetUnlockHeadIndex(0),
          d.GetUnlockBodyIndex(19), d.GetUnlockGunIndex("PistolDefault"),
          d.GetGunLevelNum("PistolDefault"), d.GetGunLevelBreakNum("PistolDefault")}) {
        EXPECT_EQ(value, 0);
    }
    EXPECT_EQ(d.HasNewGunLock(), "");
    EXPECT_EQ(d.UseGunName(), "");
    EXPECT_EQ(d.GetUseGunIndex(), (std::array<std::string, 4>{"", "", "", ""}));
}

// Every setter writes under exactly its documented key, and its getter reads that key.
TEST_F(GameDataTest, EachPropertyLivesUnderItsExactKey) {
    struct IntProperty {
        const char* key;
        void (GameData::*set)(int);
        int (GameData::*get)() const;
    };
    const IntProperty ints[] = {
        {"NewGame", &GameData::SetNewGame, &GameData::NewGame},
        {"LevelNum", &GameData::SetLevelNum, &GameData::LevelNum},
        {"SceneLevelNum", &GameData::SetSceneLevelNum, &GameData::SceneLevelNum},
        {"MiniLevelNum", &GameData::SetMiniLevelNum, &GameData::MiniLevelNum},
        {"Money", &GameData::SetMoney, &GameData::Money},
        {"Diamond", &GameData::SetDiamond, &GameData::Diamond},
        {"WeaponNum", &GameData::SetWeaponNum, &GameData::WeaponNum},
        {"HeadIndex", &GameData::SetHeadIndex, &GameData::HeadIndex},
        {"BodyIndex", &GameData::SetBodyIndex, &GameData::BodyIndex},
    };
    struct StringProperty {
        const char* key;
        void (GameData::*set)(std::string_view);
        const std::string& (GameData::*get)() const;
    };
    const StringProperty strings[] = {
        {"HasNewGunLock", &GameData::SetHasNewGunLock, &GameData::HasNewGunLock},
        {"UseGunName", &GameData::SetUseGunName, &GameData::UseGunName},
    };
    GameData& d = data();
    // A distinct value per key, so two properties sharing a key would show.
    int value = 100;
    for (const auto& p : ints) (d.*p.set)(++value);
    for (const auto& p : strings) (d.*p.set)(std::string(p.key) + "Value");
    value = 100;
    for (const auto& p : ints) {
        ++value;
        EXPECT_EQ(store_->GetInt(p.key), value) << p.key;
        EXPECT_EQ((d.*p.get)(), value) << p.key;
    }
    for (const auto& p : strings) {
        EXPECT_EQ(store_->GetString(p.key), std::string(p.key) + "Value");
        EXPECT_EQ((d.*p.get)(), std::string(p.key) + "Value");
    }
}

TEST_F(GameDataTest, KeyedValuesLiveUnderTheirBuiltKeys) {
    GameData& d = data();
    d.SetUseGunIndex("SMGDefault", 2);
    d.SetUnlockHeadIndex(19, 1);
    d.SetUnlockBodyIndex(13, 1);
    d.SetUnlockGunIndex("SMGDefault", 1);
    d.SetGunLevelNum("SMGDefault", 5);
    d.SetGunLevelBreakNum("SMGDefault", 2);

    EXPECT_EQ(store_->GetString("UseGunIndex2"), "SMGDefault");
    EXPECT_EQ(store_->GetInt("UnlockHeadIndex19"), 1);
    EXPECT_EQ(store_->GetInt("UnlockBodyIndex13"), 1);
    EXPECT_EQ(store_->GetInt("SMGDefault"), 1);
    EXPECT_EQ(store_->GetInt("SMGDefaultLevelNum"), 5);
    EXPECT_EQ(store_->GetInt("SMGDefaultLevelBreakNum"), 2);
    // Nothing landed under neighbouring indices.
    EXPECT_FALSE(store_->HasKey("UnlockHeadIndex1"));
    EXPECT_FALSE(store_->HasKey("UnlockBodyIndex19"));

    EXPECT_EQ(d.GetUseGunIndex(), (std::array<std::string, 4>{"", "", "SMGDefault", ""}));
    EXPECT_EQ(d.GetUnlockHeadIndex(19), 1);
    EXPECT_EQ(d.GetUnlockHeadIndex(13), 0);
    EXPECT_EQ(d.GetUnlockBodyIndex(13), 1);
    EXPECT_EQ(d.GetUnlockGunIndex("SMGDefault"), 1);
    EXPECT_EQ(d.GetGunLevelNum("SMGDefault"), 5);
    EXPECT_EQ(d.GetGunLevelBreakNum("SMGDefault"), 2);
    EXPECT_EQ(d.GetGunLevelNum("PistolDefault"), 0);
}

TEST_F(GameDataTest, ReadsGoToTheStoreEveryTime) {
    EXPECT_EQ(data().Money(), 0);
    data().SetMoney(30);
    EXPECT_EQ(data().Money(), 30);
    // Other code writes some keys straight into the store; GameData must see them at once.
    store_->SetInt("Money", 31);
    store_->SetInt("HuntingRifleDefault", 1);
    store_->SetString("UseGunIndex0", "PistolDefault");
    EXPECT_EQ(data().Money(), 31);
    EXPECT_EQ(data().GetUnlockGunIndex("HuntingRifleDefault"), 1);
    EXPECT_EQ(data().GetUseGunIndex(), (std::array<std::string, 4>{"PistolDefault", "", "", ""}));
    store_->SetInt("UnlockHeadIndex3", 1);
    EXPECT_EQ(data().GetUnlockHeadIndex(3), 1);
    store_->SetInt("UnlockHeadIndex3", 0);
    EXPECT_EQ(data().GetUnlockHeadIndex(3), 0);
}

TEST_F(GameDataTest, GetInstanceMakesOneInstanceUntilReset) {
    GameData& first = GameData::GetInstance();
    EXPECT_EQ(&first, &GameData::GetInstance());
    EXPECT_FLOAT_EQ(first.GunLvUpAdd, 1.15f);
    EXPECT_FLOAT_EQ(first.GunLvBreakAdd, 1.2f);
    first.GunLvUpAdd = 2.0f;
    GameData::ResetInstance();
    EXPECT_FLOAT_EQ(GameData::GetInstance().GunLvUpAdd, 1.15f);
}

TEST_F(GameDataTest, GunAttackRoundsDownAfterFloatArithmetic) {
    struct Case {
        int atk, level, breaks, expected;
    };
    // 100 and 20 at level 1: 1.15f times them rounds to a whole number in float, while the
    // same product in double lies just below it (114 and 22 after rounding down).
    for (const Case& c :
         {Case{100, 1, 0, 115}, Case{20, 1, 0, 23}, Case{10, 2, 1, 15}, Case{100, 0, 0, 100},
          Case{7, 0, 0, 7}, Case{10, 0, 2, 14}, Case{0, 5, 5, 0}}) {
        EXPECT_EQ(data().GunAttack(c.atk, c.level, c.breaks), c.expected)
            << c.atk << " at level " << c.level << " with " << c.breaks << " break-throughs";
    }
}

TEST_F(GameDataTest, GunAttackOfANamedGunUsesItsSavedLevels) {
    EXPECT_EQ(data().GunAttack("SMGDefault", 10), 10);  // never upgraded
    data().SetGunLevelNum("SMGDefault", 2);
    data().SetGunLevelBreakNum("SMGDefault", 1);
    EXPECT_EQ(data().GunAttack("SMGDefault", 10), 15);
    EXPECT_EQ(data().GunAttack("PistolDefault", 10), 10);
}

// A gun's keys are its name with a suffix, so an empty name would write over the level count
// ("" + "LevelNum") and an unknown one would add keys no gun reads. Both are refused, once
// with a line naming them, and read as a gun never unlocked nor upgraded.
TEST_F(GameDataTest, GunOperationsRefuseAnEmptyOrUnknownNameWithOneLine) {
    GameData& d = data();
    d.SetLevelNum(7);
    for (const char* name : {"", "Bazooka", "smgdefault"}) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        ::testing::internal::CaptureStderr();
        d.SetUnlockGunIndex(name, 1);
        d.SetGunLevelNum(name, 3);
        d.SetGunLevelBreakNum(name, 2);
        EXPECT_EQ(d.GetUnlockGunIndex(name), 0);
        EXPECT_EQ(d.GetGunLevelNum(name), 0);
        EXPECT_EQ(d.GetGunLevelBreakNum(name), 0);
        EXPECT_EQ(d.GunAttack(name, 10), 10);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(std::string("\"") + name + "\""), std::string::npos) << err;
        for (const char* suffix : {"", "LevelNum", "LevelBreakNum"}) {
            if (std::string(name) + suffix == "LevelNum") continue;
            EXPECT_FALSE(store_->HasKey(std::string(name) + suffix)) << suffix;
        }
    }
    EXPECT_EQ(d.LevelNum(), 7) << "the level count was written over";
    EXPECT_FALSE(store_->HasKey("LevelBreakNum"));

    // Every gun kind's name is a gun, the enemies' own included.
    ::testing::internal::CaptureStderr();
    d.SetGunLevelNum("MiniGunDefault", 1);
    d.SetUnlockGunIndex("GrenadeDefault", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(d.GetGunLevelNum("MiniGunDefault"), 1);
    EXPECT_EQ(d.GetUnlockGunIndex("GrenadeDefault"), 1);
}

// A damaged or edited save may hold a negative level count; no level or record has such a
// number, so it reads as 0 (the guide level), with one line for the whole run.
TEST_F(GameDataTest, ANegativeLevelCountReadsAsZeroWithOneLine) {
    store_->SetInt("LevelNum", -3);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(data().LevelNum(), 0);
    EXPECT_EQ(data().LevelNum(), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("LevelNum"), std::string::npos) << err;
    EXPECT_NE(err.find("-3"), std::string::npos) << err;
    EXPECT_EQ(store_->GetInt("LevelNum"), -3) << "reading does not write";
    data().SetLevelNum(data().LevelNum() + 1);  // a win goes on from there
    EXPECT_EQ(data().LevelNum(), 1);
}

// A group made through GameData saves its writes, and those made straight into the store, as
// one commit.
TEST_F(GameDataTest, ASaveGroupCommitsItsWritesOnce) {
    const size_t commits = store_->commits();
    {
        const GameData::SaveGroup purchase;
        data().SetMoney(data().Money() + 50);
        store_->SetInt("HuntingRifleDefault", 1);
        const GameData::SaveGroup inner;
        data().SetWeaponNum(2);
    }
    EXPECT_EQ(store_->commits(), commits + 1);
    EXPECT_EQ(data().Money(), 50);
    EXPECT_EQ(data().WeaponNum(), 2);
}

// Rewards stop at the largest balance the game can hold instead of wrapping round to a debt.
TEST_F(GameDataTest, RewardsSaturateAtTheLargestBalance) {
    constexpr int kMost = 2147483647;
    struct Case {
        int balance, reward, after;
    };
    const Case cases[] = {{5, 3, 8}, {kMost, 1, kMost}, {kMost - 5, 10, kMost}, {kMost - 10, 10, kMost}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.reward));
        data().SetMoney(c.balance);
        data().AddMoney(c.reward);
        EXPECT_EQ(data().Money(), c.after);
        data().SetDiamond(c.balance);
        data().AddDiamond(c.reward);
        EXPECT_EQ(data().Diamond(), c.after);
    }
}

// A slot holding a name that is no gun of the player's (an edited save, an enemies' gun) reads
// as empty, the first slot as the pistol while no other slot has it, with one line per slot;
// the stored value is kept.
TEST_F(GameDataTest, AnUnknownGunInASlotReadsAsEmptyAndTheFirstSlotAsThePistol) {
    store_->SetString("UseGunIndex0", "LaserCannon");
    store_->SetString("UseGunIndex1", "MiniGunDefault");
    store_->SetString("UseGunIndex2", "SniperRifleDefault");
    ::testing::internal::CaptureStderr();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(data().GetUseGunIndex(0), "PistolDefault");
        EXPECT_EQ(data().GetUseGunIndex(1), "");
        EXPECT_EQ(data().GetUseGunIndex(2), "SniperRifleDefault");
        EXPECT_EQ(data().GetUseGunIndex(3), "");
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("LaserCannon"), std::string::npos) << err;
    EXPECT_NE(err.find("MiniGunDefault"), std::string::npos) << err;
    EXPECT_EQ(store_->GetString("UseGunIndex0"), "LaserCannon") << "reading does not write";
    store_->SetString("UseGunIndex3", "PistolDefault");
    EXPECT_EQ(data().GetUseGunIndex(0), "") << "the pistol is in slot 3 already";
}
