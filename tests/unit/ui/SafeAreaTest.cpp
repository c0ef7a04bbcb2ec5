// A phone's notch and rounded corners: the screens' roots keep to the canvas's safe rectangle,
// so every button anchored at an edge, the gun slots and the joystick stay inside it at any
// window shape, and without insets nothing moves.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/GunItemButton.h"
#include "game/ui/UIManager.h"
#include "tests/unit/level/MainSceneFixture.h"
#include "unit/ui/UiFixture.h"

namespace {

using game::UIManager;

struct Shape {
    const char* label;
    glm::vec2 window;       // drawable pixels
    engine::SafeArea insets;  // canvas units
};

void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.label; }

class SafeAreaScreens : public testing_support::MainSceneFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void PrepareSave(engine::KeyValueStore& s) override {
        s.SetInt("NewGame", 1);
        s.SetInt("LevelNum", 5);
    }
    engine::Canvas& canvas() { return *UIManager::GetInstance().gameObject().GetComponent<engine::Canvas>(); }
    void Fit() {
        canvas().SetScreenSize(GetParam().window.x, GetParam().window.y);
        canvas().SetSafeArea(GetParam().insets);
        game::GameUIManager::GetInstance().screenSize = GetParam().window;
    }
    // Every shown element under `screen` that takes presses lies inside the safe rectangle.
    void ExpectInside(engine::GameObject& screen) {
        const engine::UiRect safe = canvas().safeRect().Scaled(canvas().scale());
        int checked = 0;
        Walk(screen, [&](engine::GameObject& o) {
            const bool pressable = o.GetComponent<engine::Button>() || o.GetComponent<game::GunItemButton>() ||
                                   o.GetComponent<engine::PointerArea>();
            if (!pressable || !o.activeInHierarchy()) return;
            ++checked;
            const engine::UiRect r = engine::ScreenRectOf(o);
            EXPECT_TRUE(safe.Contains(r.min) && safe.Contains(r.max))
                << GetParam().label << ": " << o.name() << " at (" << r.min.x << ", " << r.min.y << ")-(" << r.max.x
                << ", " << r.max.y << ") outside (" << safe.min.x << ", " << safe.min.y << ")-(" << safe.max.x << ", "
                << safe.max.y << ")";
        });
        EXPECT_GT(checked, 2) << screen.name();
    }
    template <class Fn>
    static void Walk(engine::GameObject& o, Fn&& fn) {
        fn(o);
        for (size_t i = 0; i < o.childCount(); ++i) Walk(*o.child(i), fn);
    }
};

TEST_P(SafeAreaScreens, TheStartAndGameScreensButtonsStayInsideTheSafeRectangle) {
    Fit();
    Frames(2);
    ExpectInside(*UIManager::GetInstance().StartUI.get());

    game::GameManager::GetInstance().gameState = game::GameState::Start;
    UIManager::GetInstance().OpenGameView();
    Frames(2);
    engine::GameObject& gameScreen = *UIManager::GetInstance().GameUI.get();
    ExpectInside(gameScreen);
    // The top bar's money and diamonds too, and the joystick's resting base.
    const engine::UiRect safe = canvas().safeRect().Scaled(canvas().scale());
    for (const char* part : {"Money", "Diamonds"}) {
        const engine::UiRect r = engine::ScreenRectOf(*gameScreen.Find(part));
        EXPECT_TRUE(safe.Contains(r.min) && safe.Contains(r.max)) << GetParam().label << ": " << part;
    }
    const game::GameUIManager& screen = *game::GameUIManager::instance;
    EXPECT_TRUE(safe.Contains(screen.JoystickRestScreenPoint())) << GetParam().label;
    // The joystick's base is drawn where a fixed joystick takes its presses.
    EXPECT_TRUE(screen.OnRestingBase(screen.JoystickRestScreenPoint()));
    game::GameUIManager::instance->ChangeBan(screen.JoystickRestScreenPoint(), screen.JoystickRestScreenPoint());
    const engine::UiRect base = engine::ScreenRectOf(*game::GameUIManager::instance->joystickBan.get());
    EXPECT_NEAR(base.center().x, screen.JoystickRestScreenPoint().x, 0.5f) << GetParam().label;
    EXPECT_NEAR(base.center().y, screen.JoystickRestScreenPoint().y, 0.5f) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(
    WindowShapes, SafeAreaScreens,
    ::testing::Values(Shape{"540x960 no insets", {540, 960}, {}},
                      Shape{"540x960 notch", {540, 960}, {120, 60, 0, 0}},
                      Shape{"1080x2400 no insets", {1080, 2400}, {}},
                      Shape{"1080x2400 notch and corners", {1080, 2400}, {140, 80, 40, 40}},
                      Shape{"1200x1600 no insets", {1200, 1600}, {}},
                      Shape{"1200x1600 bars on every side", {1200, 1600}, {60, 60, 120, 120}}),
    [](const ::testing::TestParamInfo<Shape>& info) {
        std::string name = info.param.label;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The engine's part: an element that opts in is laid out in its parent's rectangle cut to the
// safe rectangle; one that does not ignores the insets.
class SafeAreaLayout : public ui_test::UiFixture {};

TEST_F(SafeAreaLayout, OnlyTheElementsThatOptInKeepToTheSafeRectangle) {
    canvas.SetScreenSize(540, 960);  // scale 0.5
    canvas.SetSafeArea({120, 60, 30, 0});
    engine::GameObject& root = world.CreateObject("Screen", &canvasObject);
    auto& rootRect = root.AddComponent<engine::RectTransform>();
    rootRect.Stretch();
    engine::GameObject& corner = world.CreateObject("PauseBtn", &root);
    auto& cornerRect = corner.AddComponent<engine::RectTransform>();
    cornerRect.anchorMin = cornerRect.anchorMax = cornerRect.pivot = glm::vec2(0.0f, 1.0f);
    cornerRect.sizeDelta = {100, 100};

    EXPECT_EQ(cornerRect.CanvasRect().min, glm::vec2(0, 1820)) << "not opted in: on the canvas's corner";
    rootRect.fitSafeArea = true;
    EXPECT_EQ(rootRect.CanvasRect().min, glm::vec2(30, 60));
    EXPECT_EQ(rootRect.CanvasRect().max, glm::vec2(1080, 1800));
    EXPECT_EQ(cornerRect.CanvasRect().min, glm::vec2(30, 1700));
    EXPECT_EQ(cornerRect.ScreenRect().max, glm::vec2(65, 900));

    // Insets larger than the screen leave a quarter of it; negative ones count as none.
    canvas.SetSafeArea({5000, 0, -10, 0});
    EXPECT_FLOAT_EQ(canvas.safeRect().size().y, 1920 * 0.25f);
    EXPECT_FLOAT_EQ(canvas.safeRect().min.x, 0);
}

}  // namespace
