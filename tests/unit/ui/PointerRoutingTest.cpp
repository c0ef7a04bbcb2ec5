// Who hears the pointer: the topmost shown element that takes presses, the ancestor that
// handles them, a panel that blocks, and the press holder that hears the move, the release and
// the leaving wherever the pointer goes.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "unit/ui/UiFixture.h"

using ui_test::Log;

namespace {

class PointerRouting : public ui_test::UiFixture {};

TEST_F(PointerRouting, ThePressGoesToTheTopmostShownElementUnderThePointer) {
    auto& back = Element("Back", {0, 0}, {500, 500});
    auto& front = Element("Front", {100, 100}, {300, 300});  // a later sibling: on top
    auto& inner = Element("Inner", {0, 0}, {50, 50}, &back);  // back's child, but under front
    Logged(back);
    Logged(front);
    Logged(inner);

    Tap({200, 200});
    Tap({400, 400});
    Tap({20, 20});
    Tap({700, 700});  // nothing there
    EXPECT_EQ(log, (Log{"Front:down", "Front:up", "Back:down", "Back:up", "Inner:down", "Inner:up"}));

    log.clear();
    front.SetActive(false);
    Tap({200, 200});
    EXPECT_EQ(log, (Log{"Back:down", "Back:up"})) << "a hidden element takes nothing";
}

TEST_F(PointerRouting, APressOnAPlainPictureGoesToTheNearestAncestorThatHandlesIt) {
    auto& slot = Element("Slot", {0, 0}, {400, 400});
    Logged(slot);
    auto& icon = Element("Icon", {100, 100}, {200, 200}, &slot);
    icon.AddComponent<engine::Image>();
    Tap({150, 150});
    EXPECT_EQ(log, (Log{"Slot:down", "Slot:up"}));
}

TEST_F(PointerRouting, AFullScreenPanelBlocksWhatLiesBelow) {
    Logged(Element("Joystick", {0, 0}, {1080, 1920}));
    auto& panel = Element("PausePanel", {0, 0}, {1080, 1920});
    auto& image = panel.AddComponent<engine::Image>();
    Tap({500, 500});
    EXPECT_TRUE(log.empty()) << "the panel swallows the press";

    image.raycastTarget = false;  // a picture that lets presses through
    Tap({500, 500});
    EXPECT_EQ(log, (Log{"Joystick:down", "Joystick:up"}));
}

TEST_F(PointerRouting, TheHolderHearsMovesReleaseAndLeavingWherever) {
    Logged(Element("Joystick", {0, 0}, {540, 600}));
    Logged(Element("GunSlot", {600, 0}, {800, 200}));

    Pointer({100, 100}, true);
    Pointer({100, 100}, true);  // no move, nothing said
    Pointer({300, 100}, true);
    Pointer({700, 100}, true);  // over the gun slot now
    Pointer({750, 100}, true);
    Pointer({750, 100}, false);
    EXPECT_EQ(log, (Log{"Joystick:down", "Joystick:move", "Joystick:move", "Joystick:left", "Joystick:move",
                        "Joystick:up"}))
        << "the drag that ends over a gun slot still releases the joystick";
}

TEST_F(PointerRouting, EachFingerIsRoutedOnItsOwnToWhatItPressed) {
    Logged(Element("Joystick", {0, 0}, {540, 600}));
    Logged(Element("GunSlot", {600, 0}, {800, 200}));
    Logged(Element("PauseBtn", {900, 1700}, {1000, 1800}));

    Pointer({100, 100}, true);                // the first finger holds the joystick
    Finger(1, {700, 100}, true);              // a second taps a slot meanwhile
    Pointer({150, 120}, true);
    Finger(1, {700, 100}, false);
    Pointer({160, 130}, true);
    EXPECT_EQ(log, (Log{"Joystick:down", "Joystick:move", "GunSlot:down#1", "Joystick:move", "GunSlot:up#1"}));

    log.clear();
    Finger(2, {950, 1750}, true);  // another finger on the pause button, dragged onto the joystick
    Pointer({160, 130}, true);
    Finger(2, {100, 100}, true);
    Pointer({160, 130}, false);  // the joystick's finger lifts while the other is still down
    EXPECT_EQ(log, (Log{"PauseBtn:down#2", "Joystick:up", "PauseBtn:move", "PauseBtn:left"}));
    log.clear();
    Finger(2, {100, 100}, false);
    world.Frame(0.02f);
    EXPECT_EQ(log, (Log{"PauseBtn:up#2"})) << "the release goes where its own press went";
}

TEST_F(PointerRouting, AnElementHiddenDuringThePressIsForgotten) {
    auto& stick = Element("Joystick", {0, 0}, {540, 600});
    Logged(stick);
    Pointer({100, 100}, true);
    stick.SetActive(false);
    Pointer({200, 100}, true);
    Pointer({200, 100}, false);
    stick.SetActive(true);
    Pointer({200, 100}, false);
    EXPECT_EQ(log, (Log{"Joystick:down"}));
}

TEST_F(PointerRouting, PositionsAreScreenPixelsOfAScaledCanvas) {
    canvas.SetScreenSize(540, 960);
    Logged(Element("TopRight", {980, 1820}, {1080, 1920}));
    Tap({530, 950});
    Tap({100, 950});
    EXPECT_EQ(log, (Log{"TopRight:down", "TopRight:up"}));
}

// The game screen's touch area is a PointerArea with no rectangle of its own: under a canvas
// it covers its parent (the whole screen) and the router feeds it; buttons on top still win.
TEST_F(PointerRouting, APointerAreaUnderACanvasIsRoutedLikeAnyElement) {
    auto& gameUi = world.CreateObject("GameUI", &canvasObject);
    auto& touch = world.CreateObject("TouchArea", &gameUi);
    touch.AddComponent<engine::PointerArea>();
    Logged(touch);
    Logged(Element("PauseButton", {900, 1800}, {1080, 1920}, &gameUi));
    Tap({500, 500});
    Tap({1000, 1900});
    EXPECT_EQ(log, (Log{"TouchArea:down", "TouchArea:up", "PauseButton:down", "PauseButton:up"}));
}

TEST(PointerAreaWithoutCanvas, TakesEveryPressWhileShown) {
    engine::World world{engine::WorldSettings{}};
    Log log;
    auto& touch = world.CreateObject("TouchArea");
    touch.AddComponent<engine::PointerArea>();
    touch.AddComponent<ui_test::PointerLog>().log = &log;
    auto press = [&](bool held) {
        world.input().pointerPosition = {5000, 5000};
        world.input().pointerHeld = held;
        world.Frame(0.02f);
    };
    press(true);
    press(false);
    EXPECT_EQ(log, (Log{"TouchArea:down", "TouchArea:up"}));
}

}  // namespace
