// SDL's events become the engine's pointer and keys: drawable pixels, origin bottom left,
// SDL's made-up mouse-from-touch and touch-from-mouse twins dropped.
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "OffscreenGl.h"

#include "engine/core/Input.h"
#include "engine/platform/Window.h"

namespace {

// Each test puts hand-made events into SDL's queue, lets PumpEvents translate them, and reads the
// result from `input`. The same Input stays through a test, so what is held in one pump is still
// held in the next until its release arrives.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::OpenWindow(window));
        // SDL's queue is shared by the whole process, and opening a window puts events into it.
        // Emptying it leaves the pump with what the test itself pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // x and y are window coordinates counted from the top left. `which` is 0 for a real mouse here
    // and SDL_TOUCH_MOUSEID for one that SDL derived from a touch.
    void PushMouseButton(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        // SDL copies the event into its queue, so the local one may go out of scope before the
        // pump runs.
        SDL_PushEvent(&e);
    }
    // x and y are fractions of the window, 0..1 from the top left. A finger is known by its id,
    // and `touch` is SDL_MOUSE_TOUCHID when SDL made the event from the mouse.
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
    // The drawable can have more pixels than the window has coordinates, so the expected values
    // are scaled by it and not written as constants.
    const glm::ivec2 d = window->drawableSize();
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 200);
    ASSERT_TRUE(window->PumpEvents(input));
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_FLOAT_EQ(input.pointerPosition.x, 100.0f * d.x / 540.0f);
    // y is scaled and then turned over: 200 from the top of 960 is 760 from the bottom when the
    // drawable is 540 by 960.
    EXPECT_FLOAT_EQ(input.pointerPosition.y, d.y - 200.0f * d.y / 960.0f);

    // A mouse event SDL made up from a touch moves nothing.
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 5, 5);
    window->PumpEvents(input);
    EXPECT_TRUE(input.pointerHeld);
    // The same release from the real mouse does end the hold, so it was the source that made the
    // difference.
    PushMouseButton(SDL_MOUSEBUTTONUP, 0, 100, 200);
    window->PumpEvents(input);
    EXPECT_FALSE(input.pointerHeld);

    // The first finger drives the pointer; a second one and touch-from-mouse twins do not.
    PushFinger(SDL_FINGERDOWN, 1, 7, 0.25f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 1, 8, 0.9f, 0.9f);
    // Carries the id of the finger that is down, 7, so the touch id is all that tells it apart. If
    // it were let through, the pointer would move to (0.9, 0.1).
    PushFinger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 7, 0.9f, 0.1f);
    window->PumpEvents(input);
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_FLOAT_EQ(input.pointerPosition.x, 0.25f * d.x);
    EXPECT_FLOAT_EQ(input.pointerPosition.y, 0.75f * d.y);
    // Lifting the second finger must not release the pointer, which still belongs to finger 7.
    PushFinger(SDL_FINGERUP, 1, 8, 0.9f, 0.9f);
    window->PumpEvents(input);
    EXPECT_TRUE(input.pointerHeld);
    PushFinger(SDL_FINGERUP, 1, 7, 0.5f, 0.5f);
    window->PumpEvents(input);
    EXPECT_FALSE(input.pointerHeld);
}

TEST_F(WindowInputTest, EachFurtherFingerKeepsItsOwnPointerFromPressToRelease) {
    const glm::ivec2 d = window->drawableSize();
    PushFinger(SDL_FINGERDOWN, 1, 7, 0.25f, 0.75f);  // pointer 0
    PushFinger(SDL_FINGERDOWN, 1, 8, 0.8f, 0.9f);    // pointer 1
    PushFinger(SDL_FINGERDOWN, 1, 9, 0.5f, 0.1f);    // pointer 2
    // Moves finger 8 after finger 9 came down: the position has to go to the slot that finger 8
    // took, not to the latest one.
    PushFinger(SDL_FINGERMOTION, 1, 8, 0.7f, 0.5f);
    window->PumpEvents(input);
    EXPECT_TRUE(input.PointerHeld(0));
    EXPECT_TRUE(input.PointerHeld(1));
    EXPECT_TRUE(input.PointerHeld(2));
    EXPECT_FLOAT_EQ(input.PointerPosition(1).x, 0.7f * d.x);
    EXPECT_FLOAT_EQ(input.PointerPosition(1).y, 0.5f * d.y);
    EXPECT_FLOAT_EQ(input.PointerPosition(2).y, 0.9f * d.y);

    // The first finger lifts: its slot frees while the others stay where they are, and the
    // next finger down takes the free slot.
    PushFinger(SDL_FINGERUP, 1, 7, 0.25f, 0.75f);
    window->PumpEvents(input);
    EXPECT_FALSE(input.PointerHeld(0));
    EXPECT_TRUE(input.PointerHeld(1));
    // Slots 1 and 2 are still held, so finger 10 gets slot 0 and becomes the main pointer, read
    // below through pointerPosition.
    PushFinger(SDL_FINGERDOWN, 1, 10, 0.1f, 0.5f);
    window->PumpEvents(input);
    EXPECT_TRUE(input.PointerHeld(0));
    EXPECT_FLOAT_EQ(input.pointerPosition.x, 0.1f * d.x);
    for (SDL_FingerID id : {8, 9, 10}) PushFinger(SDL_FINGERUP, 1, id, 0.5f, 0.5f);
    window->PumpEvents(input);
    // Goes over all the slots, so a finger that was released under the wrong slot would show up as
    // still held.
    for (int p = 0; p < engine::Input::kPointers; ++p) EXPECT_FALSE(input.PointerHeld(p)) << p;

    // While the mouse button is down, a finger takes the next slot and leaves the mouse its own.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 0, 10, 10);
    PushFinger(SDL_FINGERDOWN, 1, 11, 0.5f, 0.5f);
    window->PumpEvents(input);
    EXPECT_TRUE(input.pointerHeld);
    // The mouse holds slot 0, so the finger is found in slot 1.
    EXPECT_TRUE(input.PointerHeld(1));
}

TEST_F(WindowInputTest, TheProgramsLifeReachesTheInputsListenerAtOnceAndTheNextFrame) {
    // Keeps what it hears in order of arrival, so the test can compare the whole sequence and not
    // just the last event.
    struct Heard : engine::AppLifeListener {
        std::vector<engine::AppLife> events;
        void OnAppLife(engine::AppLife e) override { events.push_back(e); }
    } heard;
    input.SetAppLifeListener(&heard);
    const Uint32 types[] = {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_LOWMEMORY};
    for (Uint32 type : types) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    window->PumpEvents(input);
    EXPECT_EQ(heard.events, (std::vector<engine::AppLife>{engine::AppLife::WillEnterBackground,
                                                          engine::AppLife::DidEnterBackground,
                                                          engine::AppLife::LowMemory}));
    EXPECT_TRUE(window->inBackground());
    EXPECT_TRUE(input.AppLifeThisFrame(engine::AppLife::LowMemory));
    // The per-frame answer lasts until EndFrame, while inBackground stays true until the program
    // returns to the foreground.
    input.EndFrame();
    EXPECT_FALSE(input.AppLifeThisFrame(engine::AppLife::LowMemory));
    SDL_Event e{};
    e.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    window->PumpEvents(input);
    EXPECT_FALSE(window->inBackground());
    EXPECT_EQ(heard.events.back(), engine::AppLife::DidEnterForeground);
    // `heard` is a local of this test and `input` a member that outlives it, so the pointer is
    // taken back before it would dangle.
    input.SetAppLifeListener(nullptr);
}

TEST_F(WindowInputTest, ArrowsWasdEscapeAndTheBackButtonReachInputKeys) {
    const struct { SDL_Scancode code; engine::Key key; } table[] = {
        {SDL_SCANCODE_UP, engine::Key::Up},   {SDL_SCANCODE_LEFT, engine::Key::Left},
        {SDL_SCANCODE_W, engine::Key::W},     {SDL_SCANCODE_D, engine::Key::D},
        {SDL_SCANCODE_ESCAPE, engine::Key::Escape},
        // the phone's back button is its own key, never Escape (the desktop's pause key)
        {SDL_SCANCODE_AC_BACK, engine::Key::Back},
        {SDL_SCANCODE_BACKSPACE, engine::Key::Back},
    };
    // Each key is pressed and released before the next, so a wrong entry cannot pass on a key that
    // is still held from an earlier row.
    for (const auto& row : table) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        // The scancode is the one part of the key that is filled in, so the translation has to go
        // by the key's place and not by its symbol.
        e.key.keysym.scancode = row.code;
        SDL_PushEvent(&e);
        window->PumpEvents(input);
        EXPECT_TRUE(input.GetKey(row.key)) << SDL_GetScancodeName(row.code);
        if (row.key == engine::Key::Back) EXPECT_FALSE(input.GetKey(engine::Key::Escape));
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
    // False tells the caller to stop; an ordinary event, such as the mouse press in the first
    // test, gives true.
    EXPECT_FALSE(window->PumpEvents(input));
}

}  // namespace

TEST_F(WindowInputTest, F11AndAltEnterSwitchTheWholeScreenAndStayOutOfTheGame) {
    // Sends a press and its release through a single pump. The same local event serves for both,
    // since SDL has already copied the first when the type is changed.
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
    // Both shortcuts switch to the opposite state, so the expectations below depend on starting in
    // a window.
    ASSERT_FALSE(window->fullscreen());
    press(SDL_SCANCODE_F11, KMOD_NONE);
    EXPECT_TRUE(window->fullscreen());
    // The other shortcut undoes what F11 did, which shows that they share one state and leaves the
    // window as it began.
    press(SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_FALSE(window->fullscreen());
    // Enter used with Alt must reach the game neither as a fresh press nor as a held key.
    EXPECT_FALSE(input.GetKeyDown(engine::Key::Enter));
    EXPECT_FALSE(input.GetKey(engine::Key::Enter));
}
