// The level progress bar that the start, game and fail screens share: as many points as the
// level has mini levels, and the current one pulsing, on each of the three.
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "unit/ui/ScreenFixture.h"

namespace {

using game::GameData;

// A screen with a progress bar, how it is opened and which of its points is the current one.
struct BarScreen {
    const char* name;
    engine::ObjectRef game::UIManager::*screen;
    void (game::UIManager::*open)();
    void (game::UIManager::*hide)();
    int miniLevelNum;  // the save's mini level when the screen opens (the game screen shows its bar from 1 on)
    int current;       // the point shown as the current one
};

const BarScreen kScreens[] = {
    {"start", &game::UIManager::StartUI, &game::UIManager::OpenStartView, &game::UIManager::HideStartView, 0, 0},
    {"game", &game::UIManager::GameUI, &game::UIManager::OpenGameView, &game::UIManager::HideGameView, 1, 1},
    // the fail screen rings its first point whatever mini level was reached
    {"fail", &game::UIManager::FailUI, &game::UIManager::OpenFailView, &game::UIManager::HideFailView, 1, 0},
};

class ProgressBar : public ui_test::ScreenFixture {
protected:
    // Opens the screen on the level whose count is `levelNum` and lets its filling finish.
    engine::GameObject& Open(const BarScreen& s, int levelNum) {
        GameData& data = GameData::GetInstance();
        data.SetNewGame(1);
        data.SetLevelNum(levelNum);
        data.SetMiniLevelNum(s.miniLevelNum);
        game::GameManager::instance->SumLevelNum();
        (ui().*s.hide)();
        (ui().*s.open)();
        Frames(2);
        engine::GameObject* points = (ui().*s.screen)->Find("LevelGroup/LevelPoints");
        EXPECT_NE(points, nullptr);
        return *points;
    }
};

TEST_F(ProgressBar, ShowsOnePointPerMiniLevelOfTheLevelOnEveryScreen) {
    for (const BarScreen& s : kScreens) {
        // three, five, then four mini levels: a longer level shows again what a shorter one hid
        for (int levelNum : {2, 9, 4}) {
            SCOPED_TRACE(testing::Message() << s.name << " screen, level " << levelNum);
            engine::GameObject& points = Open(s, levelNum);
            const size_t miniLevels = game::MapManager::instance->LevelRecord(levelNum).MiniLevel.size();
            ASSERT_GE(points.childCount(), miniLevels);
            for (size_t i = 0; i < points.childCount(); ++i)
                EXPECT_EQ(points.child(i)->activeSelf(), i < miniLevels) << "point " << i;
        }
    }
}

TEST_F(ProgressBar, TheCurrentPointPulsesOnEveryScreen) {
    for (const BarScreen& s : kScreens) {
        SCOPED_TRACE(s.name);
        engine::GameObject& points = Open(s, 9);
        Frames(15);  // a quarter second into the pulse
        for (size_t i = 0; i < points.childCount(); ++i) {
            SCOPED_TRACE(i);
            const engine::GameObject& point = *points.child(i);
            const auto* anim = point.GetComponent<engine::Animator>();
            ASSERT_NE(anim, nullptr) << "every point has its animator";
            const bool current = static_cast<int>(i) == s.current;
            EXPECT_EQ(anim->IsInState("Now"), current);
            if (current) {
                EXPECT_GT(point.transform().localScale().x, 1.05f);
            } else {
                EXPECT_EQ(point.transform().localScale().x, 1.0f);
            }
        }
    }
}

}  // namespace
