// The joystick graphics follow the finger on every window size: presses come in screen pixels,
// the base and knob sit on the canvas, so both the base's place and the knob's reach go
// through the canvas scale.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GameUIManager.h"

namespace {

// A bare world with an empty save: the screen's showing reads the progress.
struct SavedWorld {
    SavedWorld() {
        world.SetStore(store.get());
        game::GameData::ResetInstance();
    }
    ~SavedWorld() { game::GameData::ResetInstance(); }
    std::unique_ptr<engine::KeyValueStore> store = std::move(engine::KeyValueStore::Open(":memory:")).value();
    engine::World world{engine::WorldSettings{}};
};

class GameScreenJoystick : public ::testing::TestWithParam<glm::vec2> {
protected:
    void SetUp() override {
        canvas.SetScreenSize(GetParam().x, GetParam().y);
        world.Frame(0.02f);
        base.AddComponent<engine::RectTransform>().sizeDelta = {320, 320};
        knob.AddComponent<engine::RectTransform>().sizeDelta = {140, 140};
        screen.joystickBan = &base;
        screen.joystickArea = &knob;
        screen.screenSize = GetParam();
        base.SetActive(false);
    }
    static glm::vec2 Centre(const engine::GameObject& o) {
        const engine::UiRect r = o.GetComponent<engine::RectTransform>()->ScreenRect();
        return (r.min + r.max) * 0.5f;
    }

    SavedWorld saved;
    engine::World& world = saved.world;
    engine::GameObject& canvasObject = world.CreateObject("Canvas");
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
    engine::GameObject& screenObject = world.CreateObject("GameUI", &canvasObject);
    game::GameUIManager& screen = screenObject.AddComponent<game::GameUIManager>();
    engine::GameObject& base = world.CreateObject("JoystickBase", &screenObject);
    engine::GameObject& knob = world.CreateObject("JoystickKnob", &base);
};

TEST_P(GameScreenJoystick, TheBaseSitsUnderThePressAndTheKnobStaysWithinItsReach) {
    const glm::vec2 size = GetParam();
    const float scale = canvas.scale();
    const glm::vec2 press = size * glm::vec2(0.3f, 0.2f);

    // A small drag: the knob sits under the finger.
    screen.ChangeBan(press, press + glm::vec2(20, -10) * scale);
    ASSERT_TRUE(base.activeSelf());
    EXPECT_NEAR(Centre(base).x, press.x, 0.5f);
    EXPECT_NEAR(Centre(base).y, press.y, 0.5f);
    EXPECT_NEAR(Centre(knob).x, press.x + 20 * scale, 0.5f);
    EXPECT_NEAR(Centre(knob).y, press.y - 10 * scale, 0.5f);

    // A long drag: the knob stops at 60 canvas units from the base's centre, on the finger's line.
    screen.ChangeBan(press, press + glm::vec2(0, 500));
    EXPECT_NEAR(Centre(knob).x, press.x, 0.5f);
    EXPECT_NEAR(Centre(knob).y - press.y, 60 * scale, 0.5f);
    // The knob keeps its size relative to the base at every scale.
    const engine::UiRect k = knob.GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(k.max.x - k.min.x, 140 * scale, 0.5f);
}

TEST_P(GameScreenJoystick, AtRestTheBaseIsHiddenAndTheRestPointIsBelowTheCentre) {
    screen.ChangeBan(GetParam() * 0.5f, GetParam() * 0.5f);
    screen.ResetBan();
    EXPECT_FALSE(base.activeSelf());
    EXPECT_EQ(knob.GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(0, -570));
    const glm::vec2 rest = screen.JoystickRestScreenPoint();
    EXPECT_NEAR(rest.x, GetParam().x * 0.5f, 0.5f);
    EXPECT_NEAR(rest.y, GetParam().y * 0.5f - 570 * canvas.scale(), 0.5f);
}

// The canvas's own size, a small phone window, and a landscape desktop window.
INSTANTIATE_TEST_SUITE_P(WindowSizes, GameScreenJoystick,
                         ::testing::Values(glm::vec2(1080, 1920), glm::vec2(540, 960), glm::vec2(1920, 1080)),
                         [](const ::testing::TestParamInfo<glm::vec2>& info) {
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

TEST(GameScreenJoystickOnTheCanvas, APressAtTheCentrePutsTheBaseAtTheOriginAndAHundredPixelDragStopsAtSixty) {
    SavedWorld saved;
    engine::World& world = saved.world;
    engine::GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    engine::GameObject& screenObject = world.CreateObject("GameUI", &canvasObject);
    auto& screen = screenObject.AddComponent<game::GameUIManager>();
    engine::GameObject& base = world.CreateObject("JoystickBase", &screenObject);
    engine::GameObject& knob = world.CreateObject("JoystickKnob", &base);
    auto& baseRt = base.AddComponent<engine::RectTransform>();
    auto& knobRt = knob.AddComponent<engine::RectTransform>();
    screen.joystickBan = &base;
    screen.joystickArea = &knob;

    screen.ChangeBan({540, 960}, {640, 960});
    EXPECT_EQ(baseRt.anchoredPosition, glm::vec2(0, 0));
    EXPECT_EQ(knobRt.anchoredPosition, glm::vec2(60, 0));
}

}  // namespace
