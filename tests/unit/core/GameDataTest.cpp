#include "game/core/GameData.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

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
    for (int value : {d.NewGame(), d.LevelNum(), d.SceneLevelNum(), d.MiniLevelNum(), d.Money(),
                      d.Diamond(), d.WeaponNum(), d.HeadIndex(), d.BodyIndex(),
                      d.GetUnlockHeadIndex(0), d.GetUnlockBodyIndex(19),
                      d.GetUnlockGunIndex("PistolDefault"), d.GetGunLevelNum("PistolDefault"),
                      d.GetGunLevelBreakNum("PistolDefault")}) {
        EXPECT_EQ(value, 0);
    }
    EXPECT_EQ(d.HasNewGunLock(), "");
    EXPECT_EQ(d.UseGunName(), "");
    EXPECT_EQ(d.GetUseGunIndex(), (std::array<std::string, 4>{"", "", "", ""}));
}

// Every setter writes its value under exactly the documented key, and its getter reads it.
TEST_F(GameDataTest, EachValueLivesUnderItsExactKey) {
    using Value = std::variant<int, std::string>;
    struct Case {
        const char* key;
        Value value;
        std::function<void(GameData&)> set;
        std::function<Value(GameData&)> get;
    };
    const Case cases[] = {
        {"NewGame", 1, [](GameData& d) { d.SetNewGame(1); }, [](GameData& d) -> Value { return d.NewGame(); }},
        {"LevelNum", 17, [](GameData& d) { d.SetLevelNum(17); }, [](GameData& d) -> Value { return d.LevelNum(); }},
        {"SceneLevelNum", 4, [](GameData& d) { d.SetSceneLevelNum(4); }, [](GameData& d) -> Value { return d.SceneLevelNum(); }},
        {"MiniLevelNum", 2, [](GameData& d) { d.SetMiniLevelNum(2); }, [](GameData& d) -> Value { return d.MiniLevelNum(); }},
        {"Money", 1250, [](GameData& d) { d.SetMoney(1250); }, [](GameData& d) -> Value { return d.Money(); }},
        {"Diamond", -3, [](GameData& d) { d.SetDiamond(-3); }, [](GameData& d) -> Value { return d.Diamond(); }},
        {"WeaponNum", 3, [](GameData& d) { d.SetWeaponNum(3); }, [](GameData& d) -> Value { return d.WeaponNum(); }},
        {"HeadIndex", 11, [](GameData& d) { d.SetHeadIndex(11); }, [](GameData& d) -> Value { return d.HeadIndex(); }},
        {"BodyIndex", 12, [](GameData& d) { d.SetBodyIndex(12); }, [](GameData& d) -> Value { return d.BodyIndex(); }},
        {"HasNewGunLock", std::string("GrenadeDefault"), [](GameData& d) { d.SetHasNewGunLock("GrenadeDefault"); },
         [](GameData& d) -> Value { return d.HasNewGunLock(); }},
        {"UseGunName", std::string("ShotGunDefault"), [](GameData& d) { d.SetUseGunName("ShotGunDefault"); },
         [](GameData& d) -> Value { return d.UseGunName(); }},
        {"UseGunIndex2", std::string("SMGDefault"), [](GameData& d) { d.SetUseGunIndex("SMGDefault", 2); },
         [](GameData& d) -> Value { return d.GetUseGunIndex()[2]; }},
        {"UnlockHeadIndex0", 1, [](GameData& d) { d.SetUnlockHeadIndex(0, 1); },
         [](GameData& d) -> Value { return d.GetUnlockHeadIndex(0); }},
        {"UnlockHeadIndex19", 1, [](GameData& d) { d.SetUnlockHeadIndex(19, 1); },
         [](GameData& d) -> Value { return d.GetUnlockHeadIndex(19); }},
        {"UnlockBodyIndex13", 1, [](GameData& d) { d.SetUnlockBodyIndex(13, 1); },
         [](GameData& d) -> Value { return d.GetUnlockBodyIndex(13); }},
        {"SMGDefault", 1, [](GameData& d) { d.SetUnlockGunIndex("SMGDefault", 1); },
         [](GameData& d) -> Value { return d.GetUnlockGunIndex("SMGDefault"); }},
        {"SMGDefaultLevelNum", 5, [](GameData& d) { d.SetGunLevelNum("SMGDefault", 5); },
         [](GameData& d) -> Value { return d.GetGunLevelNum("SMGDefault"); }},
        {"SMGDefaultLevelBreakNum", 2, [](GameData& d) { d.SetGunLevelBreakNum("SMGDefault", 2); },
         [](GameData& d) -> Value { return d.GetGunLevelBreakNum("SMGDefault"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_FALSE(store_->HasKey(c.key));
        c.set(data());
        EXPECT_TRUE(store_->HasKey(c.key));
        if (const int* number = std::get_if<int>(&c.value)) {
            EXPECT_EQ(store_->GetInt(c.key), *number);
        } else {
            EXPECT_EQ(store_->GetString(c.key), std::get<std::string>(c.value));
        }
        EXPECT_EQ(c.get(data()), c.value);
    }
    // The gun keys sit side by side: setting one left the others as they were.
    EXPECT_EQ(data().GetUnlockGunIndex("SMGDefault"), 1);
    EXPECT_EQ(data().GetGunLevelNum("SMGDefault"), 5);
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
    for (const Case& c : {Case{100, 1, 0, 115}, Case{20, 1, 0, 23}, Case{10, 2, 1, 15},
                          Case{100, 0, 0, 100}, Case{7, 0, 0, 7}, Case{10, 0, 2, 14},
                          Case{0, 5, 5, 0}}) {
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
