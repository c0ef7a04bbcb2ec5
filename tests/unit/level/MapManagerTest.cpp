// The level manager's requests that touch every enemy at once, and the building of a level's
// last mini level.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/MapManager.h"
#include "game/level/MapStart.h"
#include "game/ui/UIManager.h"
#include "unit/level/MainSceneFixture.h"

namespace {

using game::MapManager;
using game::UIManager;

// Each test starts with the main scene loaded and its first frame run, so the manager singletons,
// the character and the first mini level's enemies already exist.
class LevelManager : public testing_support::MainSceneFixture {
protected:
    // Empty references are skipped, so the result equals the list's size only when every entry is
    // a live, paused enemy.
    int PausedEnemies() {
        int n = 0;
        for (auto& ref : game::GameManager::instance->EnemyList)
            if (ref && ref->GetComponent<game::Enemy>()->IsPaused()) ++n;
        return n;
    }
};

TEST_F(LevelManager, PauseContinueAndGameOverReachEveryEnemyAndOnlyPauseTouchesTime) {
    MapManager& map = *MapManager::instance;
    UIManager& ui = *UIManager::instance;
    const int enemies = static_cast<int>(game::GameManager::instance->EnemyList.size());
    // With no enemies the paused counts below would compare 0 with 0 and prove nothing.
    ASSERT_GT(enemies, 0);
    ui.OpenGameView();

    map.SetPause();
    EXPECT_EQ(world->time().timeScale, 0.0f);
    EXPECT_EQ(PausedEnemies(), enemies);
    EXPECT_TRUE(ui.PauseUI->activeSelf());

    map.SetContinue();
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_EQ(PausedEnemies(), 0);
    EXPECT_FALSE(ui.PauseUI->activeSelf());

    // A value that is neither pause's 0 nor continue's 1 shows up a write of either by SetOver.
    world->time().timeScale = 0.1f;  // the character is dying
    map.SetOver();
    EXPECT_EQ(world->time().timeScale, 0.1f) << "game over leaves the slow motion alone";
    EXPECT_EQ(PausedEnemies(), enemies);
    EXPECT_FALSE(ui.GameUI->activeSelf());

    // The enemies are still paused from SetOver and the fail view is now open, so both checks
    // after Reself see a real change.
    ui.OpenFailView();
    map.Reself();
    EXPECT_EQ(PausedEnemies(), 0);
    EXPECT_FALSE(ui.FailUI->activeSelf());
    EXPECT_TRUE(ui.GameUI->activeSelf());
}

TEST_F(LevelManager, TheWaysBackSetTheirReturnStateAndOpenTheTransition) {
    struct Case {
        void (MapManager::*request)();
        game::ReturnState expected;
    };
    for (Case c : {Case{&MapManager::Return, game::ReturnState::ReturnStart},
                   Case{&MapManager::NoReSelfReturn, game::ReturnState::NoReSelf},
                   Case{&MapManager::Success, game::ReturnState::Success}}) {
        // The previous request left the transition view open. Hiding it first makes each pass
        // prove that its own request opens it.
        UIManager::instance->HideSkipAnimationView();
        (MapManager::instance->*c.request)();
        EXPECT_EQ(game::GameManager::instance->returnState, c.expected);
        EXPECT_TRUE(UIManager::instance->SkipAnimationUI->activeSelf());
    }
}

TEST_F(LevelManager, TheLastMiniLevelHasNoEndLiftAndRidesIn) {
    MapManager& map = *MapManager::instance;
    game::GameData::GetInstance().SetMiniLevelNum(2);
    // The fixture's first frame has already built a mini level, so that one is torn down before
    // number 2 is built in its place.
    map.DestoryLevelScene();
    map.CreateLevelScene();
    ASSERT_NE(map.levelModel.get(), nullptr);
    EXPECT_EQ(map.levelModel->name(), "Level0_2");
    EXPECT_EQ(map.end.get(), nullptr) << "the last mini level ends with the success screen";
    auto* lift = map.levelModel->Find("Env_Start")->GetComponentInChildren<game::MapStart>();
    ASSERT_NE(lift, nullptr);
    EXPECT_NE(lift->playerModel.get(), nullptr);
}

}  // namespace
