// The player's joystick options, played through the pointer on the open game screen: a
// floating joystick starts where the finger lands, a fixed one stays at its rest point and
// takes only presses on its base; the size scales the base, the knob and the knob's reach.
// The game screen takes the options when it opens.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerOptions.h"
#include "game/ui/GameUIManager.h"
#include "unit/player/SoldierArena.h"

namespace {

using game::GameUIManager;
using game::JoystickPlacement;
using game::JoystickSize;
using game::PlayerOptions;

class JoystickOptions : public testing_support::SoldierArena {
protected:
    GameUIManager& Screen() { return *GameUIManager::instance; }
    engine::GameObject& Base() { return *Screen().joystickBan.get(); }
    engine::GameObject& Knob() { return *Screen().joystickArea.get(); }
    float Scale() { return engine::FindCanvas(Screen().gameObject())->scale(); }
    glm::vec2 Rest() { return Screen().JoystickRestScreenPoint(); }
    static glm::vec2 Centre(engine::GameObject& o) {
        const engine::UiRect r = o.GetComponent<engine::RectTransform>()->ScreenRect();
        return (r.min + r.max) * 0.5f;
    }
    static float Width(engine::GameObject& o) {
        const engine::UiRect r = o.GetComponent<engine::RectTransform>()->ScreenRect();
        return r.max.x - r.min.x;
    }
    // The game screen opens again, as at the next level, and takes the saved options.
    void Reopen() {
        game::UIManager::instance->HideGameView();
        game::UIManager::instance->OpenGameView();
        Frames(1, 0.001f);
    }
    void Press(glm::vec2 at) {
        world->input().pointerPosition = at;
        world->input().pointerHeld = true;
        Frames(1, 0.001f);
    }
    void Release() {
        world->input().pointerHeld = false;
        Frames(1, 0.001f);
    }
};

TEST_F(JoystickOptions, APressAwayFromTheRestPointMovesTheBaseWhenFloatingAndNotWhenFixed) {
    // Off the rest point, still on the base: a thumb that lands a little to the side.
    const glm::vec2 aside = Rest() + glm::vec2(90, 60) * Scale();

    // Floating (an unset save): the base comes up under the finger.
    EXPECT_FALSE(Screen().joystickFixed());
    EXPECT_FALSE(Base().activeSelf()) << "hidden at rest";
    Press(aside);
    Steps(1);
    ASSERT_TRUE(move->move);
    EXPECT_EQ(move->clickPos, aside);
    EXPECT_NEAR(glm::distance(Centre(Base()), aside), 0, 0.5f);
    Release();

    // Fixed: the base is shown at its rest point before any press, and stays there.
    PlayerOptions::SetPlacement(JoystickPlacement::Fixed);
    Reopen();
    ASSERT_TRUE(Screen().joystickFixed());
    ASSERT_TRUE(Base().activeSelf());
    EXPECT_NEAR(glm::distance(Centre(Base()), Rest()), 0, 0.5f);
    EXPECT_NEAR(glm::distance(Centre(Knob()), Rest()), 0, 0.5f);
    Press(aside);
    Steps(1);
    ASSERT_TRUE(move->move);
    EXPECT_EQ(move->clickPos, Rest()) << "driven from the rest point";
    EXPECT_NEAR(glm::distance(Centre(Base()), Rest()), 0, 0.5f);
    // The knob leans toward the finger, from the rest point.
    const glm::vec2 lean = Centre(Knob()) - Rest();
    EXPECT_GT(lean.x, 0);
    EXPECT_GT(lean.y, 0);
    Release();
    EXPECT_FALSE(move->move);
    EXPECT_TRUE(Base().activeSelf()) << "a fixed base stays shown when let go";
    EXPECT_NEAR(glm::distance(Centre(Knob()), Rest()), 0, 0.5f);

    // A press off the fixed base does not take the joystick.
    Press(Rest() + glm::vec2(0, 600) * Scale());
    Steps(1);
    EXPECT_FALSE(move->move);
    EXPECT_NEAR(glm::distance(Centre(Base()), Rest()), 0, 0.5f);
    Release();
}

TEST_F(JoystickOptions, TheSizeScalesTheBaseTheKnobAndTheDragRadius) {
    struct Case {
        JoystickSize size;
        float scale;
    };
    for (const Case c : {Case{JoystickSize::Small, 0.8f}, Case{JoystickSize::Normal, 1.0f}, Case{JoystickSize::Large, 1.25f}}) {
        SCOPED_TRACE(c.scale);
        PlayerOptions::SetSize(c.size);
        Reopen();
        ASSERT_FLOAT_EQ(Screen().joystickScale(), c.scale);
        const glm::vec2 press = Rest();
        Press(press);
        world->input().pointerPosition = press + glm::vec2(0, 500) * Scale();  // far past the reach
        Steps(1);
        EXPECT_NEAR(Width(Base()), 320 * c.scale * Scale(), 0.5f);
        EXPECT_NEAR(Width(Knob()), 140 * c.scale * Scale(), 0.5f);
        const glm::vec2 reach = Centre(Knob()) - Centre(Base());
        EXPECT_NEAR(reach.x, 0, 0.5f);
        EXPECT_NEAR(reach.y, GameUIManager::kKnobRadius * c.scale * Scale(), 0.5f);
        // A small drag still puts the knob under the finger.
        world->input().pointerPosition = press + glm::vec2(20, 0) * Scale();
        Steps(1);
        EXPECT_NEAR(glm::distance(Centre(Knob()), press + glm::vec2(20, 0) * Scale()), 0, 0.5f);
        Release();
    }
}

// A bigger base grows upward: its lowest point stays where the normal one's is, so it comes no
// nearer the gun slots below it; a smaller one keeps the rest point.
TEST_F(JoystickOptions, AFixedBaseOfAnySizeComesNoNearerTheGunSlotsThanTheNormalOne) {
    PlayerOptions::SetPlacement(JoystickPlacement::Fixed);
    Reopen();
    const float normalBottom = Base().GetComponent<engine::RectTransform>()->ScreenRect().min.y;
    const glm::vec2 normalRest = Rest();
    for (JoystickSize size : {JoystickSize::Small, JoystickSize::Large}) {
        PlayerOptions::SetSize(size);
        Reopen();
        EXPECT_GE(Base().GetComponent<engine::RectTransform>()->ScreenRect().min.y, normalBottom - 0.5f);
        EXPECT_NEAR(glm::distance(Centre(Base()), Rest()), 0, 0.5f);
        if (size == JoystickSize::Small) EXPECT_EQ(Rest(), normalRest);
    }
}

}  // namespace
