// A win's rewards reach the save as one write: a process killed while the success screen pays
// them keeps the whole win - level count, money, diamonds, the gun with its slot and the gun
// count - or none of it.
#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "game/ui/SuccessUIManager.h"
#include "unit/ui/ScreenFixture.h"

namespace {

using game::GameData;

class WinSave : public ui_test::ScreenFixture {};

TEST_F(WinSave, TheSuccessScreenSavesAWinAsOneCommit) {
    struct Case {
        const char* what;
        int levelNum, newGame;
    };
    const Case cases[] = {
        {"the guide level", 0, 0},
        {"a level that grants a gun", 2, 1},
        {"a level at the end of a zone", 12, 1},
    };
    GameData& data = GameData::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data.SetNewGame(c.newGame);
        data.SetLevelNum(c.levelNum);
        ui().HideSuccessView();
        const size_t commits = store->commits();
        ui().OpenSuccessView();
        EXPECT_EQ(store->commits() - commits, 1u);
        EXPECT_EQ(data.LevelNum(), c.levelNum + 1);
    }
    EXPECT_EQ(data.GetUseGunIndex(3), "SniperRifleDefault");
}

TEST_F(WinSave, TheVideoBonusIsSavedAsOneCommit) {
    host->videoReady = true;
    GameData& data = GameData::GetInstance();
    data.SetNewGame(1);
    data.SetLevelNum(5);
    ui().OpenSuccessView();
    game::SuccessUIManager& screen = *ui().SuccessUI->GetComponent<game::SuccessUIManager>();
    const int money = data.Money();
    screen.VideoGetReward();
    const size_t commits = store->commits();
    host->DeliverVideoOutcome(true);
    EXPECT_EQ(store->commits() - commits, 1u);
    EXPECT_EQ(data.Money(), money + 200 * 6);
}

}  // namespace
