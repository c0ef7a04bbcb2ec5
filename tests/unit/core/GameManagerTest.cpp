// The game-state singleton: start-up on a fresh and on a used save, the level folding, and
// the decision on each enemy death whether the mini level or the whole level is won.
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "game/level/MapManager.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/MoveController.h"
#include "game/player/SkinController.h"
#include "game/sdk/QuillSdk.h"
#include "game/ui/UIManager.h"

using game::GameData;
using game::GameManager;
using game::GameState;

namespace {

// Points the world at the game's real content folder, so the level, gun and skin tables that the
// tests count are the shipped ones.
engine::WorldSettings RealContent() {
    engine::WorldSettings s;
    s.contentRoot = STILLFIRE_CONTENT_DIR;
    return s;
}

// Each test gets its own save, world and GameData. A test writes the save first, calls StartUp,
// and then drives the GameManager directly, with no frame run in between. What the start-up stores
// is therefore already there when StartUp returns.
class GameManagerTest : public ::testing::Test {
protected:
    // The in-memory store begins empty for each test. GameData is a process-wide singleton, so it
    // is reset here and again in the destructor; otherwise an instance from one test would carry
    // over into the next.
    GameManagerTest() : store(std::move(engine::KeyValueStore::Open(":memory:")).value()) {
        world.SetStore(store.get());
        GameData::ResetInstance();
    }
    ~GameManagerTest() override { GameData::ResetInstance(); }

    // The managers and the character as the main scene holds them.
    GameManager& StartUp() {
        // The GameManager is added last, because its start-up runs inside AddComponent and the
        // player, screens and map are expected to stand by then. Its Player reference is only
        // assigned after that.
        engine::GameObject& player = world.CreateObject("Player");
        // Both flags start as the opposite of what a win leaves behind, so finding them false
        // later proves that the win changed them.
        player.AddComponent<game::MoveController>().move = true;
        player.AddComponent<game::SkinController>().hitMaterials = true;
        world.CreateObject("Model", &player);
        engine::GameObject& canvas = world.CreateObject("Canvas");
        gameView = &world.CreateObject("GameView", &canvas);
        successView = &world.CreateObject("SuccessView", &canvas);
        // Hidden from the start, so a success view that is active later can only have been opened
        // by a win.
        successView->SetActive(false);
        auto& ui = canvas.AddComponent<game::UIManager>();
        ui.GameUI = gameView;
        ui.SuccessUI = successView;
        auto& map = world.CreateObject("MapManager").AddComponent<game::MapManager>();
        engine::GameObject& lift = world.CreateObject("Env_End");
        endDoor = &lift.AddComponent<engine::BoxCollider>();
        map.end = &lift;
        GameManager& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
        gm.Player = &player;
        // The local reference hides the member of the same name, hence the explicit this.
        this->player = &player;
        return gm;
    }

    // Declared before the world, which holds only a raw pointer to it: members are destroyed in
    // reverse order, so the store outlives the world.
    std::unique_ptr<engine::KeyValueStore> store;
    engine::World world{RealContent()};
    engine::GameObject* player = nullptr;
    engine::GameObject* gameView = nullptr;
    engine::GameObject* successView = nullptr;
    engine::BoxCollider* endDoor = nullptr;  // the end lift's door: disabled when the lift opens
};

TEST_F(GameManagerTest, AFreshSaveGetsTheStartingProgressAndTheGuideLevel) {
    // A leftover mini level without the NewGame key: the start-up has to overwrite it with 0,
    // which an empty save could not show.
    store->SetInt("MiniLevelNum", 3);
    GameManager& gm = StartUp();
    EXPECT_FALSE(world.quitRequested()) << world.quitMessage();
    EXPECT_TRUE(gm.gameLeader);
    EXPECT_EQ(GameManager::levelNum, 0);
    EXPECT_EQ(gm.allGunData.size(), 8u);
    EXPECT_EQ(gm.allHeadData.size(), 20u);
    EXPECT_EQ(gm.allBodyData.size(), 20u);
    EXPECT_EQ(store->GetInt("MiniLevelNum"), 0);
    EXPECT_EQ(store->GetString("UseGunIndex0"), "PistolDefault");
    EXPECT_EQ(store->GetInt("PistolDefault"), 1);
    EXPECT_EQ(store->GetInt("PistolDefaultLevelNum"), 0);
    EXPECT_EQ(store->GetString("UseGunName"), "PistolDefault");
    EXPECT_EQ(store->GetInt("UnlockBodyIndex0"), 1);
    EXPECT_EQ(store->GetInt("UnlockHeadIndex0"), 1);
    EXPECT_EQ(store->GetInt("WeaponNum"), 1);
    // Only the presence of the two keys is checked; which head and body are chosen is left open.
    EXPECT_TRUE(store->HasKey("HeadIndex") && store->HasKey("BodyIndex"));
    EXPECT_FALSE(store->HasKey("NewGame")) << "the start-up never marks the guide level won";
    EXPECT_FALSE(store->HasKey("Money"));
    EXPECT_TRUE(game::QuillSdk::HasInstance()) << "start-up logs in through the facade";
}

TEST_F(GameManagerTest, AUsedSaveIsLeftAsItWasAndItsLevelCountFolded) {
    store->SetInt("NewGame", 1);
    // 33 wins are two full rounds of 16 levels plus one, so the level played is 1.
    store->SetInt("LevelNum", 33);
    store->SetInt("WeaponNum", 3);
    GameManager& gm = StartUp();
    EXPECT_FALSE(gm.gameLeader);
    EXPECT_EQ(GameManager::levelNum, 1);
    // A fresh save would get a weapon count of 1 and a gun in slot 0. The 3 that stays and the
    // slot that is still missing show that the starting progress was skipped.
    EXPECT_EQ(store->GetInt("WeaponNum"), 3);
    EXPECT_FALSE(store->HasKey("UseGunIndex0"));
}

TEST_F(GameManagerTest, TheLevelCountFoldsIntoTheSixteenLevels) {
    GameManager& gm = StartUp();
    // Levels run from 1 to 16 and wrap back to 1, while 0 is the guide level and comes up only for
    // a count of 0. A plain remainder would turn 16 and 32 into 0; here they stay 16, and 17, 33
    // and 49 all give 1.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {16, 16}, {17, 1}, {20, 4}, {32, 16}, {33, 1}, {49, 1}};
    for (auto [count, folded] : cases) {
        GameData::GetInstance().SetLevelNum(count);
        // Reads the saved count through GameData and leaves the folded number in the static
        // levelNum.
        gm.SumLevelNum();
        EXPECT_EQ(GameManager::levelNum, folded) << count;
    }
}

TEST_F(GameManagerTest, ClearingAMiniLevelThatIsNotTheLastOpensTheEndLift) {
    GameManager& gm = StartUp();
    engine::GameObject& enemies = world.CreateObject("EnemyParent");
    world.CreateObject("a", &enemies);
    world.CreateObject("b", &enemies);
    // Takes both the count and the list from the parent's children, in child order.
    gm.SetLevelEnemyNum(enemies);
    ASSERT_EQ(gm.EnemyNum, 2);
    ASSERT_EQ(gm.EnemyList.size(), 2u);
    EXPECT_EQ(gm.EnemyList[1].get(), enemies.child(1));

    gm.gameState = GameState::Start;
    // The first death lowers the count from 2 to 1 and changes nothing else. The second brings it
    // to 0 in mini level 0, which is not the guide level's last, so the lift opens and the level
    // goes on.
    gm.EnemyDeath();
    EXPECT_TRUE(endDoor->enabled());
    EXPECT_TRUE(gm.gameLeader);
    gm.EnemyDeath();
    EXPECT_FALSE(endDoor->enabled());
    EXPECT_FALSE(gm.gameLeader) << "the guide ends with its first cleared mini level";
    EXPECT_EQ(gm.gameState, GameState::Start);
    EXPECT_FALSE(successView->activeSelf());
}

TEST_F(GameManagerTest, ClearingTheLastMiniLevelWinsTheLevel) {
    GameManager& gm = StartUp();
    // The index comes from the loaded table, so the test still holds if the guide level gains or
    // loses mini levels. It is saved after StartUp because a fresh start-up writes 0 over it.
    const int last = static_cast<int>(game::MapManager::GetInstance().LevelRecord(0).MiniLevel.size()) - 1;
    GameData::GetInstance().SetMiniLevelNum(last);
    // The count alone decides, so no enemy objects are needed: one reported death takes it to 0.
    gm.EnemyNum = 1;
    gm.gameState = GameState::Start;
    gm.EnemyDeath();
    EXPECT_EQ(gm.gameState, GameState::End);
    EXPECT_TRUE(successView->activeSelf());
    EXPECT_FALSE(gameView->activeSelf());
    EXPECT_FALSE(player->GetComponent<game::MoveController>()->move) << "the joystick is let go";
    EXPECT_FALSE(player->GetComponent<game::SkinController>()->hitMaterials) << "normal materials back";
    // A won level leaves the lift shut; the lift opens only on the way to a further mini level.
    EXPECT_TRUE(endDoor->enabled());
}

TEST_F(GameManagerTest, ALevelOfOneMiniLevelIsWonByItsFirstClear) {
    GameManager& gm = StartUp();
    // With a single entry the last index is 0, which is also the mini level a fresh save starts
    // on, so first and last are the same.
    game::MapManager::GetInstance().allLevelData["Level0"].MiniLevel = {2};
    gm.EnemyNum = 1;
    gm.EnemyDeath();
    EXPECT_EQ(gm.gameState, GameState::End);
}

TEST_F(GameManagerTest, ADeathReportWithNoEnemyLeftOnlyLowersTheCount) {
    GameManager& gm = StartUp();
    gm.gameState = GameState::Start;
    // The count starts at 0 and drops to -1. A clear is recognised at exactly 0, so a surplus
    // report neither opens the lift nor wins the level.
    gm.EnemyDeath();
    EXPECT_EQ(gm.EnemyNum, -1);
    EXPECT_EQ(gm.gameState, GameState::Start);
    EXPECT_TRUE(endDoor->enabled());
    EXPECT_TRUE(gm.gameLeader);
}

TEST_F(GameManagerTest, SkinsCanBeUnlockedUntilAllTwentyAre) {
    GameManager& gm = StartUp();
    EXPECT_TRUE(gm.HasHeadCanLock());
    // Unlocks heads 0 to 18; head 0 was already unlocked by the start-up, and setting it again
    // does no harm.
    for (int i = 0; i < 19; ++i) GameData::GetInstance().SetUnlockHeadIndex(i, 1);
    EXPECT_TRUE(gm.HasHeadCanLock()) << "head 19 is still locked";
    GameData::GetInstance().SetUnlockHeadIndex(19, 1);
    EXPECT_FALSE(gm.HasHeadCanLock());
    // Heads and bodies are tracked apart: with all the heads unlocked, the bodies are still where
    // the start-up left them.
    EXPECT_TRUE(gm.HasBodyCanLock());
    gm.UnLockAll();
    EXPECT_FALSE(gm.HasBodyCanLock());
    EXPECT_EQ(store->GetInt("UnlockBodyIndex19"), 1);
}

TEST_F(GameManagerTest, RunningTheStartingProgressAgainChangesNothingElse) {
    GameManager& gm = StartUp();
    // Written after the start-up, so a second Init that reset the save would be caught wiping
    // them.
    store->SetInt("Money", 50);
    store->SetInt("LevelNum", 2);
    gm.Init();
    EXPECT_EQ(store->GetInt("Money"), 50);
    EXPECT_EQ(store->GetInt("LevelNum"), 2);
    EXPECT_EQ(store->GetString("UseGunName"), "PistolDefault");
}

}  // namespace

TEST_F(GameManagerTest, ANegativeSavedLevelCountStartsOnTheGuideLevelsNumber) {
    store->SetInt("NewGame", 1);
    store->SetInt("LevelNum", -1);
    ::testing::internal::CaptureStderr();
    // The capture has to be running before this call, since the complaint about the saved count is
    // printed during the start-up.
    StartUp();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(GameManager::levelNum, 0) << "no level \"Level-1\" exists";
    EXPECT_EQ(game::MapManager::LevelTemplatePath(GameManager::levelNum, 0), "LevelScene/Level0_0");
    // Exactly one line may be printed, and it must name the key, so a bad save is reported once
    // and not at each use.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("LevelNum"), std::string::npos) << err;
    EXPECT_FALSE(world.quitRequested()) << world.quitMessage();
}

// Every folded level number has its record once the table is checked; a level number that has
// none (a table that failed to load) stops the game with a message, never reads past the table,
// and neither wins nor builds anything.
TEST_F(GameManagerTest, ALevelWithoutItsRecordStopsTheGameNamingTheRow) {
    GameManager& gm = StartUp();
    game::MapManager& map = game::MapManager::GetInstance();
    // Removed only after the start-up has loaded the table, to stand for a row that is not there.
    map.allLevelData.erase("Level3");
    // Set directly, without the folding, so that the win decision looks up the erased row.
    GameManager::levelNum = 3;
    gm.EnemyNum = 1;
    gm.gameState = GameState::Start;
    gm.EnemyDeath();
    ASSERT_TRUE(world.quitRequested());
    EXPECT_EQ(world.exitCode(), 1);
    EXPECT_NE(world.quitMessage().find("LevelData"), std::string::npos) << world.quitMessage();
    EXPECT_NE(world.quitMessage().find("\"Level3\""), std::string::npos) << world.quitMessage();
    EXPECT_EQ(gm.gameState, GameState::Start) << "a level without a record is not won";
    EXPECT_FALSE(successView->activeSelf());
    EXPECT_TRUE(endDoor->enabled());

    // Building the level has to cope with the missing row as well, not just the win decision.
    map.CreateLevelScene();
    EXPECT_EQ(map.GetLevelModel(), nullptr) << "no mini level is built for it";
    // levelNum is static and outlives this world, so it is put back for whichever test runs next.
    GameManager::levelNum = 0;
}
