// SDL's events become the engine's pointer and keys: drawable pixels, origin bottom left,
// SDL's made-up mouse-from-touch and touch-from-mouse twins dropped.
#include <SDL.h>

#include <gtest/gtest.h>

#include "OffscreenGl.h"

#include "engine/core/Input.h"
#include "engine/platform/Window.h"

namespace {

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::OpenWindow(window));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void PushMouseButton(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void PushFinger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<engine::Window> window;
    engine::Input input;
};

TEST_F(WindowInputTest, MouseAndFingerBecomeThePointerFromTheBottomLeft) {
    const glm::ivec2 d = window->drawableSize();
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 200);
    ASSERT_TRUE(window->PumpEvents(input));
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_FLOAT_EQ(input.pointerPosition.x, 100.0f * d.x / 540.0f);
    EXPECT_FLOAT_EQ(input.pointerPosition.y, d.y - 200.0f * d.y / 960.0f);

    // A mouse event SDL made up from a touch moves nothing.
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 5, 5);
    window->PumpEvents(input);
    EXPECT_TRUE(input.pointerHeld);
    PushMouseButton(SDL_MOUSEBUTTONUP, 0, 100, 200);
    window->PumpEvents(input);
    EXPECT_FALSE(input.pointerHeld);

    // The first finger drives the pointer; a second one and touch-from-mouse twins do not.
    PushFinger(SDL_FINGERDOWN, 1, 7, 0.25f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 1, 8, 0.9f, 0.9f);
    PushFinger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 7, 0.9f, 0.1f);
    window->PumpEvents(input);
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_FLOAT_EQ(input.pointerPosition.x, 0.25f * d.x);
    EXPECT_FLOAT_EQ(input.pointerPosition.y, 0.75f * d.y);
    PushFinger(SDL_FINGERUP, 1, 8, 0.9f, 0.9f);
    window->PumpEvents(input);
    EXPECT_TRUE(input.pointerHeld);
    PushFinger(SDL_FINGERUP, 1, 7, 0.5f, 0.5f);
    window->PumpEvents(input);
    EXPECT_FALSE(input.pointerHeld);
}

TEST_F(WindowInputTest, ArrowsWasdAndEscapeReachInputKeys) {
    const struct { SDL_Scancode code; engine::Key key; } table[] = {
        {SDL_SCANCODE_UP, engine::Key::Up},   {SDL_SCANCODE_LEFT, engine::Key::Left},
        {SDL_SCANCODE_W, engine::Key::W},     {SDL_SCANCODE_D, engine::Key::D},
        {SDL_SCANCODE_ESCAPE, engine::Key::Escape},
    };
    for (const auto& row : table) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = row.code;
        SDL_PushEvent(&e);
        window->PumpEvents(input);
        EXPECT_TRUE(input.GetKey(row.key)) << SDL_GetScancodeName(row.code);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        window->PumpEvents(input);
        EXPECT_FALSE(input.GetKey(row.key)) << SDL_GetScancodeName(row.code);
    }
}

TEST_F(WindowInputTest, ClosingTheWindowEndsThePump) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(window->PumpEvents(input));
}

}  // namespace

TEST_F(WindowInputTest, F11AndAltEnterSwitchTheWholeScreenAndStayOutOfTheGame) {
    auto press = [&](SDL_Scancode code, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        window->PumpEvents(input);
    };
    ASSERT_FALSE(window->fullscreen());
    press(SDL_SCANCODE_F11, KMOD_NONE);
    EXPECT_TRUE(window->fullscreen());
    press(SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_FALSE(input.GetKeyDown(engine::Key::Enter));
    EXPECT_FALSE(input.GetKey(engine::Key::Enter));
}
