// The game screen for the left hand: the gun slots, the pause button, and money and diamonds
// (which give the pause button their corner) sit where a mirror down the screen's middle puts
// them, taken as the screen opens; nothing else moves, and the right hand gets its places back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "game/core/PlayerOptions.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/StartUIManager.h"
#include "game/ui/UIManager.h"
#include "unit/level/MainSceneFixture.h"

namespace {

using game::PlayerOptions;

class LeftHandedScreen : public testing_support::MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        game::StartUIManager::_instance->GameStart();
        Frames(2);
    }
    void PrepareSave(engine::KeyValueStore& save) override {
        save.SetString("UseGunIndex0", "PistolDefault");
        save.SetString("UseGunIndex1", "AssaultRifleDefault");
        save.SetString("UseGunName", "PistolDefault");
        save.SetInt("WeaponNum", 2);
    }
    engine::GameObject& Screen() { return *game::UIManager::instance->GameUI.get(); }
    void Reopen() {
        game::UIManager::instance->HideGameView();
        game::UIManager::instance->OpenGameView();
        Frames(2);
    }
    // What moves with the hand, and what must not.
    std::vector<std::string> Mirrored() {
        return {"GunGroup/Slot0", "GunGroup/Slot1", "GunGroup/Slot2", "GunGroup/Slot3", "PauseBtn", "Money", "Diamonds"};
    }
    engine::UiRect RectOf(const std::string& path) {
        engine::GameObject* o = Screen().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<engine::RectTransform>()->ScreenRect() : engine::UiRect{};
    }
    float Width() { return engine::FindCanvas(Screen())->screenSize().x; }
    static bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
};

TEST_F(LeftHandedScreen, TheSlotsAndThePauseButtonAreMirroredFromTheNextShowingOnAndBackAgain) {
    std::vector<engine::UiRect> right;
    for (const std::string& path : Mirrored()) right.push_back(RectOf(path));
    const engine::UiRect level = RectOf("LevelNumText");
    const glm::vec2 rest = game::GameUIManager::instance->JoystickRestScreenPoint();

    PlayerOptions::SetLeftHanded(true);
    Frames(2);
    EXPECT_EQ(RectOf("PauseBtn").min, right[4].min) << "an open screen keeps its places";

    Reopen();
    const float w = Width();
    for (size_t i = 0; i < right.size(); ++i) {
        SCOPED_TRACE(Mirrored()[i]);
        const engine::UiRect left = RectOf(Mirrored()[i]);
        EXPECT_NEAR(left.min.x, w - right[i].max.x, 0.5f);
        EXPECT_NEAR(left.max.x, w - right[i].min.x, 0.5f);
        EXPECT_NEAR(left.min.y, right[i].min.y, 0.5f);
        EXPECT_NEAR(left.max.y, right[i].max.y, 0.5f);
    }
    // The pause button in the top-left corner, money and diamonds clear of it, the joystick's
    // rest point where it was and under none of them.
    const engine::UiRect pause = RectOf("PauseBtn");
    EXPECT_LT(pause.max.x, w * 0.5f);
    EXPECT_FALSE(Overlap(pause, RectOf("Money")));
    EXPECT_FALSE(Overlap(pause, RectOf("Diamonds")));
    EXPECT_EQ(RectOf("LevelNumText").min, level.min);
    EXPECT_EQ(game::GameUIManager::instance->JoystickRestScreenPoint(), rest);
    for (const std::string& path : Mirrored()) {
        const engine::UiRect r = RectOf(path);
        EXPECT_FALSE(rest.x > r.min.x && rest.x < r.max.x && rest.y > r.min.y && rest.y < r.max.y) << path;
    }

    // Showing again with the same hand changes nothing; the right hand gets its places back.
    Reopen();
    EXPECT_NEAR(RectOf("PauseBtn").min.x, w - right[4].max.x, 0.5f);
    PlayerOptions::SetLeftHanded(false);
    Reopen();
    for (size_t i = 0; i < right.size(); ++i) {
        EXPECT_NEAR(RectOf(Mirrored()[i]).min.x, right[i].min.x, 0.5f) << Mirrored()[i];
        EXPECT_NEAR(RectOf(Mirrored()[i]).max.x, right[i].max.x, 0.5f) << Mirrored()[i];
    }
}

}  // namespace
