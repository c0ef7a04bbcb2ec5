// The game screen in the main scene: what each showing sets up from the saved progress, the
// guide hand's fading, the pause panel's buttons and the desktop keys.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/ui/GunItem.h"
#include "game/ui/GunItemButton.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/KeyboardControls.h"
#include "game/ui/UIManager.h"
#include "game/sdk/AppConfig.h"
#include "game/sdk/QuillSdk.h"
#include "tests/unit/level/MainSceneFixture.h"
#include "tests/unit/sdk/ScriptedOroSdk.h"

namespace {

using game::GameData;
using game::GameManager;
using game::GameState;
using game::GameUIManager;
using game::UIManager;

// The saved progress decides what a showing sets up, so each test picks a mini level, opens the
// screen and reads the objects under it by path.
class GameScreen : public testing_support::MainSceneFixture {
protected:
    static constexpr int kLevelsWon = 5;  // zone 2, level 1 of 4; its record has three mini levels

    // Zone and place follow from the level number: level 5 gives (5 - 1) / 4 + 1 = 2 and (5 - 1) %
    // 4 + 1 = 1. The amounts of money and diamonds differ, so a mix-up of the two displays would
    // show.
    void PrepareSave(engine::KeyValueStore& s) override {
        s.SetInt("NewGame", newGame);
        s.SetInt("LevelNum", kLevelsWon);
        s.SetInt("Money", 321);
        s.SetInt("Diamond", 12);
    }
    // Shows the game screen as the start button does, on mini level `mini`.
    GameUIManager& Open(int mini) {
        // The mini level must be stored before the screen opens, as the showing reads it from
        // there.
        GameData::GetInstance().SetMiniLevelNum(mini);
        UIManager::GetInstance().OpenGameView();
        Frames(2);  // the progress bar's faces come one frame after the showing
        return *GameUIManager::instance;
    }
    // The path starts below the game screen's root and names nested objects with slashes between
    // them.
    engine::GameObject& Part(const char* path) {
        engine::GameObject* o = UIManager::GetInstance().GameUI.get()->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    const std::string& Sprite(const char* path) { return Part(path).GetComponent<engine::Image>()->sprite; }
    // Taken from the level's own record, so the tests can ask for the last mini level without
    // knowing how many there are.
    int MiniLevelCount() {
        return static_cast<int>(game::MapManager::GetInstance().LevelRecord(GameManager::levelNum).MiniLevel.size());
    }

    // 1 stands for an ordinary level and 0 for the guide level. PrepareSave reads it, so a derived
    // fixture has to set it before the save is written.
    int newGame = 1;
};

// The cases are the first and last levels of two zones, where counting from 0 in place of 1 would
// give a wrong zone or place.
TEST(GameScreenZoneText, LevelsComeInZonesOfFour) {
    EXPECT_EQ(GameUIManager::ZoneText(1), "第 1 区（1/4）");
    EXPECT_EQ(GameUIManager::ZoneText(4), "第 1 区（4/4）");
    EXPECT_EQ(GameUIManager::ZoneText(5), "第 2 区（1/4）");
    EXPECT_EQ(GameUIManager::ZoneText(8), "第 2 区（4/4）");
}

TEST_F(GameScreen, ShowsTheSavedMoneyAndDiamonds) {
    Open(0);
    EXPECT_EQ(Part("Money/GoldNum").GetComponent<engine::Text>()->text, "321");
    EXPECT_EQ(Part("Diamonds/DiamondNum").GetComponent<engine::Text>()->text, "12");
}

TEST_F(GameScreen, TheFirstMiniLevelHidesTheLevelDisplay) {
    Open(0);
    EXPECT_FALSE(Part("LevelNumText").activeSelf());
    EXPECT_FALSE(Part("LevelGroup").activeSelf());
    EXPECT_FALSE(Part("BossMsg").activeSelf());
}

TEST_F(GameScreen, TheSecondMiniLevelShowsZoneTextPictureAndPointsPassedAndCurrent) {
    // Three points are the least that can show one passed, one current and one still to come.
    ASSERT_GE(MiniLevelCount(), 3);
    Open(1);
    ASSERT_TRUE(Part("LevelGroup").activeSelf());
    ASSERT_TRUE(Part("LevelNumText").activeSelf());
    EXPECT_EQ(Part("LevelNumText").GetComponent<engine::Text>()->text, "第 2 区（1/4）");
    // Level 5 takes the picture at index 4, because levels count from 1 and the list from 0.
    EXPECT_EQ(Sprite("LevelGroup/LevelImg"), UIManager::GetInstance().BossImg[4]);
    const auto& faces = UIManager::GetInstance().levelProImgs;
    // The faces by index are 0 for a passed point, 1 for the current one and 2 for one still to
    // come.
    EXPECT_EQ(Sprite("LevelGroup/LevelPoints/Point0"), faces[0]);
    EXPECT_EQ(Sprite("LevelGroup/LevelPoints/Point1"), faces[1]);
    EXPECT_EQ(Sprite("LevelGroup/LevelPoints/Point2"), faces[2]);
    // The current point wears its ring; the others do not.
    EXPECT_FALSE(Part("LevelGroup/LevelPoints/Point0/Quan").activeSelf());
    EXPECT_TRUE(Part("LevelGroup/LevelPoints/Point1/Quan").activeSelf());
    EXPECT_FALSE(Part("LevelGroup/LevelPoints/Point2/Quan").activeSelf());
    // Line i joins points i and i + 1, so on mini level 1 only the line from point 0 to point 1
    // has been travelled.
    EXPECT_TRUE(Part("LevelGroup/LevelLines/Line0").activeSelf());
    EXPECT_FALSE(Part("LevelGroup/LevelLines/Line1").activeSelf());
    EXPECT_FALSE(Part("BossMsg").activeSelf());
    // A point for each mini level of the level, no more.
    engine::GameObject& points = Part("LevelGroup/LevelPoints");
    for (size_t i = 0; i < points.childCount(); ++i)
        EXPECT_EQ(points.child(i)->activeSelf(), static_cast<int>(i) < MiniLevelCount()) << i;
}

TEST_F(GameScreen, TheLastMiniLevelShowsTheBossBannerFull) {
    // Mini levels count from 0, so the last one is the count less 1.
    Open(MiniLevelCount() - 1);
    ASSERT_TRUE(Part("BossMsg").activeSelf());
    // A full bar is 680 wide. The width alone carries the value, and the height stays at 40.
    EXPECT_EQ(Part("BossMsg/Pro1").GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(680, 40));
    EXPECT_EQ(Part("BossMsg/Pro2").GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(680, 40));
    EXPECT_EQ(Sprite("BossMsg/BossMsgIcon"), UIManager::GetInstance().levelBossImg[0]);

    // The boss redraws its bars as fractions of its maximum.
    GameUIManager::instance->ChangeBossState(0.25f, 0.5f);
    EXPECT_EQ(Part("BossMsg/Pro1").GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(340, 40));
    EXPECT_EQ(Part("BossMsg/Pro2").GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(170, 40));
}

class GuideLevelScreen : public GameScreen {
protected:
    // Set in the constructor, which runs before any set-up, so the value is in place when
    // PrepareSave writes the save.
    GuideLevelScreen() { newGame = 0; }
};

TEST_F(GuideLevelScreen, NeverShowsTheLevelDisplayNorSetsUpTheBanner) {
    Open(1);
    EXPECT_FALSE(Part("LevelGroup").activeSelf());
    EXPECT_FALSE(Part("LevelNumText").activeSelf());
    // Leaves both bars at half, 340 wide, as a mark. If the next showing on the last mini level
    // set up the banner, it would refill them to 680 and the mark would be gone.
    GameUIManager::instance->ChangeBossState(0.5f, 0.5f);
    UIManager::GetInstance().HideGameView();
    Open(MiniLevelCount() - 1);
    // Left as it was: neither shown nor refilled.
    EXPECT_FALSE(Part("BossMsg").activeSelf());
    EXPECT_EQ(Part("BossMsg/Pro2").GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(340, 40));
}

TEST_F(GameScreen, TheGuideHandFadesOverOneSecondAfterTheFirstPressAndTakesTheLevelDisplayAlong) {
    GameUIManager& screen = Open(1);
    // Looks the colour up anew on each call, so every check sees the value of the current frame.
    auto handColour = [&] { return Part("Leader").GetComponent<engine::Image>()->color; };
    Frames(30);
    EXPECT_EQ(handColour(), glm::vec4(1));  // no press yet: the hand stays

    // Stands in for the player's first press, which is what starts the fade.
    screen.leaderHide = true;
    // Thirty frames are about half of the one-second fade, so the alpha is near 0.5. The tolerance
    // leaves room for a few frames either way.
    Frames(30);
    EXPECT_NEAR(handColour().a, 0.5f, 0.05f);
    // The finger is a separate picture below the hand and has to fade in step with it, or it would
    // stay behind alone.
    EXPECT_NEAR(Part("Leader/Finger").GetComponent<engine::Image>()->color.a, handColour().a, 1e-6f);
    // The level display does not fade along; it stays until the hand has gone and is then hidden
    // at once.
    EXPECT_TRUE(Part("LevelGroup").activeSelf());
    // Together with the first thirty this makes 62 frames, just past the end of the fade, where
    // the alpha must be exactly 0.
    Frames(32);
    EXPECT_TRUE(screen.leaderClose());
    EXPECT_EQ(handColour(), glm::vec4(1, 1, 1, 0));
    EXPECT_FALSE(Part("LevelGroup").activeSelf());

    // The next showing brings the hand back.
    UIManager::GetInstance().HideGameView();
    Open(1);
    EXPECT_EQ(handColour(), glm::vec4(1));
    EXPECT_FALSE(screen.leaderClose());
}

TEST_F(GameScreen, PauseStopsTheWorldContinueResumesAndReturnGoesBackToTheStart) {
    Open(1);
    // The test opens the screen directly, so it puts the game into play by hand; Continue must
    // later lead back to this state.
    GameManager::GetInstance().gameState = GameState::Start;
    Part("PauseBtn").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(GameManager::GetInstance().gameState, GameState::Pause);
    // A time scale of 0 is what holds the world still while the panel is open.
    EXPECT_EQ(world->time().timeScale, 0.0f);
    engine::GameObject& panel = *UIManager::GetInstance().PauseUI.get();
    ASSERT_TRUE(panel.activeSelf());

    panel.Find("Panel/ContinueBtn")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(GameManager::GetInstance().gameState, GameState::Start);
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_FALSE(panel.activeSelf());

    // Paused a second time, since Return has to work from the paused state and Continue has just
    // ended the first pause.
    Part("PauseBtn").GetComponent<engine::Button>()->Click();
    panel.Find("Panel/ReturnBtn")->GetComponent<engine::Button>()->Click();
    // Return must set the time running again too, or the transition to the start screen would
    // begin in a stopped world.
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_EQ(GameData::GetInstance().MiniLevelNum(), 0);
    EXPECT_EQ(GameManager::GetInstance().gameState, GameState::Ready);
    EXPECT_EQ(GameManager::GetInstance().returnState, game::ReturnState::ReturnStart);
    EXPECT_TRUE(UIManager::GetInstance().SkipAnimationUI.get()->activeSelf());
}

TEST_F(GameScreen, EscapePausesInPlayAndContinuesOnThePanelOnePressOneAction) {
    Open(1);
    GameManager::GetInstance().gameState = GameState::Start;
    engine::GameObject& panel = *UIManager::GetInstance().PauseUI.get();
    // One tap takes two frames, one with the key down and one with it up, so that the next tap
    // counts as a new press.
    auto tapEscape = [&] {
        world->input().PressKey(engine::Key::Escape);
        Frames(1);
        world->input().ReleaseKey(engine::Key::Escape);
        Frames(1);
    };
    // If the game screen and the pause panel both acted on the same press, the panel would open
    // and close again within this tap.
    tapEscape();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(GameManager::GetInstance().gameState, GameState::Pause);
    tapEscape();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(GameManager::GetInstance().gameState, GameState::Start);
}

TEST_F(GameScreen, ArrowKeysHoldTheJoystickFromItsRestPointTowardTheKeys) {
    GameUIManager& screen = Open(1);
    game::MoveController* move = GameManager::PlayerController();
    ASSERT_NE(move, nullptr);
    // The keys act like a finger that lands on the joystick's rest point, so all positions below
    // are measured from here.
    const glm::vec2 rest = screen.JoystickRestScreenPoint();

    // One arrow key and one letter are held together, which shows that the two sets can be mixed.
    world->input().PressKey(engine::Key::Right);
    world->input().PressKey(engine::Key::W);
    Frames(3);
    EXPECT_TRUE(move->move);
    // A key counts as the first press as well, so the guide hand begins to fade.
    EXPECT_TRUE(screen.leaderHide);
    EXPECT_EQ(move->clickPos, rest);
    // The keyboard moves the pointer itself, so the joystick reads the keys in the same way as a
    // dragging finger.
    const glm::vec2 finger = world->input().pointerPosition - rest;
    EXPECT_GT(finger.x, 0);
    EXPECT_NEAR(finger.x, finger.y, 1e-3f);  // up and right: the diagonal
    EXPECT_TRUE(Part("JoystickBase").activeSelf());

    world->input().ReleaseKey(engine::Key::Right);
    world->input().ReleaseKey(engine::Key::W);
    Frames(1);
    EXPECT_FALSE(move->move);
    EXPECT_FALSE(Part("JoystickBase").activeSelf());
    // Once released, the knob must be back at its resting place, or the next drag would begin with
    // it displaced.
    EXPECT_EQ(Part("JoystickBase/JoystickKnob").GetComponent<engine::RectTransform>()->anchoredPosition,
              glm::vec2(0, -570));

    // The pause panel covers the joystick for the keys too.
    Part("PauseBtn").GetComponent<engine::Button>()->Click();
    // Pressed only after the pause, so the check is about starting a drag behind the panel and not
    // about ending one.
    world->input().PressKey(engine::Key::Left);
    Frames(2);
    EXPECT_FALSE(move->move);
}

// The game screen with the scripted Android host behind the facade.
class GameScreenWithHost : public GameScreen {
protected:
    // The scene is set up first and the scripted host second, so the host's list holds only calls
    // made from here on. The cast gives null if another adapter or none was built, and the
    // facade's error text then explains the failure.
    void SetUp() override {
        GameScreen::SetUp();
        game::AppConfig::SDK_ON = true;
        game::QuillSdk::Instance().BuildOroSdkInstance(sdk_test::kScriptedOroSdkName);
        host = dynamic_cast<sdk_test::ScriptedOroSdk*>(game::QuillSdk::Instance().oroSdk());
        ASSERT_NE(host, nullptr) << game::QuillSdk::Instance().adapterError();
    }
    // The setting and the facade's instance are shared by the whole test program, so both are put
    // back before the scene goes; otherwise later tests would run against this host.
    void TearDown() override {
        game::QuillSdk::SetInstanceNull();
        game::AppConfig::SDK_ON = savedSdkOn;
        GameScreen::TearDown();
    }
    long Count(const char* call) const { return std::count(host->calls.begin(), host->calls.end(), call); }

    // Initialised when the fixture is constructed, before SetUp switches the SDK on, so it holds
    // the value to restore.
    bool savedSdkOn = game::AppConfig::SDK_ON;
    sdk_test::ScriptedOroSdk* host = nullptr;
};

TEST_F(GameScreenWithHost, EachShowingHidesTheBannerAndReportsTheLevelAndMiniLevel) {
    Open(2);
    // Exactly one call is expected: a showing must hide the banner, and must not do so repeatedly.
    EXPECT_EQ(Count("HideBanner"), 1);
    ASSERT_FALSE(host->reports.empty());
    EXPECT_NE(host->reports.back().find("levelpro"), std::string::npos) << host->reports.back();
    // The report carries the level and the mini level as "5/2": level 5 from the save and mini
    // level 2 from the call to Open.
    EXPECT_NE(host->reports.back().find("5/2"), std::string::npos) << host->reports.back();
}

TEST_F(GameScreenWithHost, PauseShowsAnInterstitialOnlyWhenOneIsReadyAndContinueShowsNone) {
    Open(1);
    engine::Button& pause = *Part("PauseBtn").GetComponent<engine::Button>();
    engine::Button& resume =
        *UIManager::GetInstance().PauseUI.get()->Find("Panel/ContinueBtn")->GetComponent<engine::Button>();
    host->intersReady = false;
    pause.Click();
    // Continues first, so that the next press on the pause button starts from play again.
    resume.Click();
    EXPECT_EQ(Count("ShowInters"), 0);

    host->intersReady = true;
    pause.Click();
    EXPECT_EQ(Count("ShowInters"), 1);
    resume.Click();
    // The count is still 1 although an interstitial is ready, so Continue has added none.
    EXPECT_EQ(Count("ShowInters"), 1);
}

TEST(KeyboardDirection, OppositeKeysCancelAndArrowsAndLettersAgree) {
    // The direction is worked out from the key state alone, so a bare Input without a scene is
    // enough.
    engine::Input input;
    EXPECT_EQ(game::KeyboardControls::KeyDirection(input), glm::vec2(0));
    input.PressKey(engine::Key::Left);
    EXPECT_EQ(game::KeyboardControls::KeyDirection(input), glm::vec2(-1, 0));
    input.PressKey(engine::Key::D);
    // Left gives -1 and D gives +1 on the same axis, which adds up to 0 even though one is an
    // arrow and the other a letter.
    EXPECT_EQ(game::KeyboardControls::KeyDirection(input), glm::vec2(0));
    input.ReleaseKey(engine::Key::Left);
    input.PressKey(engine::Key::Down);
    // D and Down are held now. The diagonal is scaled to length 1, so each part is 1 / sqrt(2),
    // about 0.7071, and a diagonal pulls no harder than a single key.
    EXPECT_NEAR(game::KeyboardControls::KeyDirection(input).y, -0.7071f, 1e-4f);
}



// Several fingers at once: the joystick keeps the first that lands on it, a second taps a slot
// or the pause button meanwhile, and the joystick's finger lifting lets go (the soldier fires)
// whatever the other finger does.
class GameScreenFingers : public GameScreen {
protected:
    // The result is in screen coordinates, the same as the pointer positions, so it can be passed
    // to Finger directly.
    static glm::vec2 Centre(const engine::GameObject& o) {
        const engine::UiRect r = engine::ScreenRectOf(o);
        return (r.min + r.max) * 0.5f;
    }
    // Pointer 0 is the main pointer with its own fields. The others are stored from index 0, so
    // pointer 1 is fingers[0] and pointer 2 is fingers[1]. The change takes effect on the next
    // frame.
    void Finger(int pointer, glm::vec2 at, bool held) {
        if (pointer == 0) {
            world->input().pointerPosition = at;
            world->input().pointerHeld = held;
        } else {
            world->input().fingers[size_t(pointer - 1)] = {at, held};
        }
    }
    // The starting pistol in slot 0 and in hand, and the game screen on mini level 1.
    GameUIManager& OpenArmed() {
        // The gun is stored before the screen opens, so that the showing finds it and sets up its
        // slot.
        GameData::GetInstance().SetUseGunIndex("PistolDefault", 0);
        GameData::GetInstance().SetUseGunName("PistolDefault");
        GameUIManager& screen = Open(1);
        GameManager::GetInstance().gameState = GameState::Start;
        return screen;
    }
    // The button of the slot holding the gun in hand.
    engine::GameObject& SlotInHand(GameUIManager& screen) {
        engine::GameObject& slot = screen.Slot(screen.gunUseItemIndex)->gameObject();
        // The press has to land on the child that carries the button and not on the slot around
        // it. If there is none, the test is marked as failed and the slot is returned, so the
        // caller still has an object to work with.
        for (size_t i = 0; i < slot.childCount(); ++i)
            if (slot.child(i)->GetComponent<game::GunItemButton>()) return *slot.child(i);
        ADD_FAILURE() << "no GunItemButton on the slot in hand";
        return slot;
    }
};

TEST_F(GameScreenFingers, ASecondFingerPressesTheSlotInHandWhileTheFirstDrivesAndTheLiftFires) {
    GameUIManager& screen = OpenArmed();
    game::MoveController* move = GameManager::PlayerController();
    ASSERT_NE(move, nullptr);
    screen.SetGunMsg(1, false);  // a magazine not full: a press on the slot starts a reload
    game::GunItem* inHand = screen.Slot(screen.gunUseItemIndex);
    const glm::vec2 thumb = screen.JoystickRestScreenPoint();

    // The first finger takes the joystick a frame before the second one lands, so there is no
    // doubt which of them drives.
    Finger(0, thumb, true);
    Frames(1);
    ASSERT_TRUE(move->move);
    // The landing of one finger and the move of the other fall into the same frame, which checks
    // that neither hides the other.
    Finger(1, Centre(SlotInHand(screen)), true);
    Finger(0, thumb + glm::vec2(0, 80), true);
    Frames(1);
    EXPECT_TRUE(inHand->press) << "the slot heard the second finger";
    EXPECT_TRUE(move->move) << "the joystick kept its finger";
    // The click position is where the thumb landed and stays there while the thumb moves 80 up;
    // the pull is measured from it.
    EXPECT_EQ(move->clickPos, thumb);

    Finger(0, thumb + glm::vec2(0, 80), false);  // the slot's finger is still down
    Frames(1);
    EXPECT_FALSE(move->move) << "the joystick's finger lifted: the soldier stops and fires";
    Finger(1, Centre(SlotInHand(screen)), false);
    Frames(1);
    EXPECT_FALSE(inHand->press);
}

TEST_F(GameScreenFingers, ASecondFingerOnThePauseButtonPausesWhileTheFirstDrives) {
    GameUIManager& screen = Open(1);
    GameManager::GetInstance().gameState = GameState::Start;
    game::MoveController* move = GameManager::PlayerController();
    const glm::vec2 thumb = screen.JoystickRestScreenPoint();
    Finger(0, thumb, true);
    Frames(1);
    ASSERT_TRUE(move->move);
    const glm::vec2 pause = Centre(Part("PauseBtn"));
    // A button needs the press and the release on it, so the finger is held for one frame and
    // lifted for another.
    Finger(1, pause, true);
    Frames(1);
    Finger(1, pause, false);
    Frames(1);
    EXPECT_EQ(GameManager::GetInstance().gameState, GameState::Pause);
    EXPECT_TRUE(UIManager::GetInstance().PauseUI.get()->activeSelf());
    // Lifting the thumb must still be noticed while the game is paused, or the soldier would go on
    // moving after Continue with no finger down.
    Finger(0, thumb, false);
    Frames(1);
    EXPECT_FALSE(move->move);
}

TEST_F(GameScreenFingers, AJoystickTakenByTheSecondFingerFollowsThatFingerAndIgnoresTheFirst) {
    GameUIManager& screen = OpenArmed();
    game::MoveController* move = GameManager::PlayerController();
    screen.SetGunMsg(1, false);
    const glm::vec2 thumb = screen.JoystickRestScreenPoint();
    Finger(0, Centre(SlotInHand(screen)), true);  // the first finger rests on a slot
    Frames(1);
    Finger(1, thumb, true);
    Frames(1);
    ASSERT_TRUE(move->move);
    // The joystick remembers the number of its finger. This is 1 and not 0, since the first finger
    // landed on a slot.
    EXPECT_EQ(move->touchPointer, 1);
    Finger(2, thumb + glm::vec2(50, 0), true);  // a third finger on the joystick's area: ignored
    Frames(1);
    // The third finger landed 50 to the right, so a joystick that had changed over to it would
    // have a different click position.
    EXPECT_EQ(move->clickPos, thumb);
    EXPECT_EQ(move->touchPointer, 1);
    Finger(2, thumb, false);
    Frames(1);
    EXPECT_TRUE(move->move) << "only the driving finger's release lets go";
    // The first finger is the main pointer, so its release is the likeliest to be mistaken for the
    // joystick's own.
    Finger(0, Centre(SlotInHand(screen)), false);
    Frames(1);
    EXPECT_TRUE(move->move);
    Finger(1, thumb, false);
    Frames(1);
    EXPECT_FALSE(move->move);
}

TEST_F(GameScreen, TheBackButtonNeverPausesPlay) {
    Open(1);
    GameManager::GetInstance().gameState = GameState::Start;
    // The same tap that pauses with Escape must do nothing with Back, in the frame of the press as
    // well as in that of the release.
    world->input().PressKey(engine::Key::Back);
    Frames(1);
    world->input().ReleaseKey(engine::Key::Back);
    Frames(1);
    EXPECT_FALSE(UIManager::GetInstance().PauseUI.get()->activeSelf());
    EXPECT_EQ(GameManager::GetInstance().gameState, GameState::Start);
}

}  // namespace
