// The back key hands the exit to the host's dialog, on the frame it goes down only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SdkWorldFixture.h"
#include "engine/core/GameObject.h"
#include "game/sdk/ExitBtnChecker.h"

namespace {

using ExitBtnCheckerTest = sdk_test::SdkWorldFixture;

// All cases share one world and one checker, so each pass must leave nothing behind for the next.
// An exit is expected only where three things meet: the host offers an exit, a key goes down, and
// that key is Back.
TEST_F(ExitBtnCheckerTest, ExitsOnlyOnTheKeyDownFrameWhenTheHostHasAnExitDialog) {
    struct Case {
        const char* label;
        bool hostHasExit;
        bool press;
        engine::Key key;
        int exits;
    };
    const Case cases[] = {
        {"back with exit dialog", true, true, engine::Key::Back, 1},
        {"back without exit dialog", false, true, engine::Key::Back, 0},
        {"no key", true, false, engine::Key::Back, 0},
        {"another key", true, true, engine::Key::Enter, 0},
        // Escape is the desktop's pause key and never asks to quit
        {"escape", true, true, engine::Key::Escape, 0},
    };
    sdk_test::ScriptedOroSdk& host = BuildScriptedHost();
    world.CreateObject("OroSdkADListener").AddComponent<game::ExitBtnChecker>();
    for (const auto& c : cases) {
        host.exitSupported = c.hostHasExit;
        // Drops what earlier passes and the building of the host recorded, so the count below
        // covers this frame alone.
        host.calls.clear();
        if (c.press) world.input().PressKey(c.key);
        world.Frame(0.02f);
        // The key has to come up before the next pass, or a later press of Back would count as a
        // held key and not as a new one.
        world.input().ReleaseKey(c.key);
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "Exit"), c.exits) << c.label;
    }
}

TEST_F(ExitBtnCheckerTest, HoldingTheKeyExitsOnce) {
    sdk_test::ScriptedOroSdk& host = BuildScriptedHost();
    host.exitSupported = true;
    world.CreateObject("OroSdkADListener").AddComponent<game::ExitBtnChecker>();
    // Building the host records its InitializeSdk call; without this the exact comparison at the
    // end would fail.
    host.calls.clear();
    world.input().PressKey(engine::Key::Back);
    world.Frame(0.02f);
    world.Frame(0.02f);
    world.input().PressKey(engine::Key::Back);  // the platform repeats a held key
    world.Frame(0.02f);
    EXPECT_EQ(host.calls, std::vector<std::string>{"Exit"});
}

TEST_F(ExitBtnCheckerTest, DesktopBackKeyDoesNothing) {
    world.CreateObject("Listener").AddComponent<game::ExitBtnChecker>();
    world.input().PressKey(engine::Key::Back);
    world.Frame(0.02f);
    // Nothing in this test makes the facade itself, so this is checked before the Instance() call
    // below, which would create one.
    ASSERT_TRUE(game::QuillSdk::HasInstance());
    EXPECT_FALSE(game::QuillSdk::Instance().HasExit());
    EXPECT_FALSE(world.quitRequested());
}

}  // namespace
