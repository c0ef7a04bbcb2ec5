// The start screen in the main scene: what it shows for the saved progress, the start button,
// and the settings panel's toggles.
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/level/MapManager.h"
#include "game/ui/StartUIManager.h"
#include "game/ui/UIManager.h"
#include "unit/level/MainSceneFixture.h"

namespace {

using game::GameData;
using game::GameManager;
using game::GameState;
using game::SoundManager;
using game::StartUIManager;
using game::UIManager;

// Widgets are reached by their path under the StartUI root, looked up anew on each call through
// the singletons, so a node renamed in the scene breaks these tests at the lookup.
class StartScreen : public testing_support::MainSceneFixture {
protected:
    engine::GameObject& Screen() { return *UIManager::GetInstance().StartUI.get(); }
    // The path must name an existing node: EXPECT_NE reports a wrong path by name but does not
    // stop, and the result is dereferenced right after. An ASSERT cannot be used in a function
    // that returns a value.
    engine::GameObject& Part(std::string_view path) {
        engine::GameObject* part = Screen().Find(path);
        EXPECT_NE(part, nullptr) << path;
        return *part;
    }
    std::string TextOf(std::string_view path) { return Part(path).GetComponent<engine::Text>()->text; }
    // Clicks the component directly, with no touch position involved. The shake and sound tests
    // rely on this to press buttons inside the settings panel without opening it first.
    void Press(std::string_view path) { Part(path).GetComponent<engine::Button>()->Click(); }
    // Shows the screen again, as a return from a level does.
    void Reshow() {
        // Hidden first, so that the opening below is a real change from inactive to active.
        Screen().SetActive(false);
        UIManager::GetInstance().OpenStartView();
        Frames(2);
    }
    engine::AudioSource& Music() { return *SoundManager::GetInstance().audioSource.get(); }
};

TEST_F(StartScreen, AFirstRunShowsNoZoneAndNoProgressAndZeroMoney) {
    ASSERT_TRUE(Screen().activeInHierarchy());
    EXPECT_EQ(GameManager::GetInstance().gameState, GameState::Ready);
    EXPECT_FALSE(Part("LevelNumText").activeSelf());
    EXPECT_FALSE(Part("LevelGroup").activeSelf());
    EXPECT_EQ(TextOf("Money/GoldNum"), "0");
    EXPECT_EQ(TextOf("Diamonds/DiamondNum"), "0");
}

TEST_F(StartScreen, ShowsZoneAndPlaceOfTheSavedLevelWithItsPictureAndMoney) {
    struct Case {
        int levelNum;
        const char* text;
    };
    // A zone has four levels: zone is (n - 1) / 4 + 1 and place is (n - 1) % 4 + 1. Level 17 gives
    // 16 / 4 + 1 = 5 and 16 % 4 + 1 = 1. Levels 4 and 5 lie on both sides of a zone's end.
    const Case cases[] = {
        {1, "第 1 区（1/4）"}, {4, "第 1 区（4/4）"}, {5, "第 2 区（1/4）"}, {17, "第 5 区（1/4）"}};
    GameData& data = GameData::GetInstance();
    data.SetNewGame(1);
    data.SetMoney(1234);
    data.SetDiamond(56);
    const auto& pictures = UIManager::GetInstance().BossImg;
    // An empty list would make the picture index below a modulo by zero.
    ASSERT_FALSE(pictures.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNum);
        // The new count goes in before the screen is shown again, because the checks read what
        // that showing set up.
        data.SetLevelNum(c.levelNum);
        GameManager::GetInstance().SumLevelNum();
        Reshow();
        EXPECT_TRUE(Part("LevelNumText").activeSelf());
        EXPECT_TRUE(Part("LevelGroup").activeSelf());
        EXPECT_EQ(TextOf("LevelNumText"), c.text);
        // Pictures repeat once the list is used up: level 1 takes index 0, and a level one past
        // the list's size takes index 0 again.
        EXPECT_EQ(Part("LevelGroup/LevelImg").GetComponent<engine::Image>()->sprite,
                  pictures[static_cast<size_t>((c.levelNum - 1) % static_cast<int>(pictures.size()))]);
        EXPECT_TRUE(Part("LevelGroup/LevelProLight").GetComponent<engine::Animator>()->IsInState("LevelProLight"));
        // The bar marks the special mini levels of the folded level's record (17 reads level 1).
        const auto& kinds = game::MapManager::GetInstance().LevelRecord(game::FoldLevelNum(c.levelNum)).MiniLevel;
        engine::GameObject& points = Part("LevelGroup/LevelPoints");
        // Guards child(i) in the loop, which walks the record's mini levels and not the points, so
        // spare points are allowed.
        ASSERT_GE(points.childCount(), kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i)
            EXPECT_EQ(points.child(i)->Find("MiniIcon")->activeSelf(), kinds[i] < 2) << "point " << i;
        // The ring belongs to the current point, which is the first one before a level begins.
        EXPECT_TRUE(points.child(0)->Find("Quan")->activeSelf());
        EXPECT_FALSE(points.child(1)->Find("Quan")->activeSelf());
    }
    // Both balances were set once before the loop, so this also shows that four showings left them
    // as they were.
    EXPECT_EQ(TextOf("Money/GoldNum"), "1234");
    EXPECT_EQ(TextOf("Diamonds/DiamondNum"), "56");
    // The level is about to begin at its first mini level: that point is the current one.
    const auto& faces = UIManager::GetInstance().levelProImgs;
    // Indexes up to 2 are used here: faces[1] for the current point, faces[2] for one still to
    // come.
    ASSERT_GE(faces.size(), 3u);
    EXPECT_EQ(Part("LevelGroup/LevelPoints/Point0").GetComponent<engine::Image>()->sprite, faces[1]);
    EXPECT_EQ(Part("LevelGroup/LevelPoints/Point1").GetComponent<engine::Image>()->sprite, faces[2]);
}

TEST_F(StartScreen, TheStartButtonStartsTheLevelWithTheGameMusic) {
    SoundManager& sound = SoundManager::GetInstance();
    ASSERT_TRUE(sound.MusicIndex);  // the start music plays at start-up
    // Both counters run from start-up, so the test compares against values taken just before the
    // press.
    const int clicks = Music().oneShotCount();
    const int plays = Music().playCount();
    Press("StartBtn");
    EXPECT_EQ(Music().oneShotCount(), clicks + 1);  // the click, before the game screen's own sounds
    Frames(2);
    EXPECT_EQ(GameManager::GetInstance().gameState, GameState::Start);
    EXPECT_FALSE(Screen().activeSelf());
    EXPECT_TRUE(UIManager::GetInstance().GameUI.get()->activeSelf());
    EXPECT_TRUE(GameManager::GetInstance().Player.get()->GetComponent<engine::RigidBody>()->useGravity());
    // MusicIndex going from true to false together with a single extra play means the track was
    // switched once, not restarted several times.
    EXPECT_FALSE(sound.MusicIndex);
    EXPECT_EQ(Music().playCount(), plays + 1);
}

TEST_F(StartScreen, TheSettingsPanelOpensThenHidesAndKeepsItsStateAcrossShowings) {
    StartUIManager& start = StartUIManager::GetInstance();
    // Reshow deactivates and reopens the same screen object, so this reference is still used after
    // it.
    engine::Animator& panel = *Part("SettingPanel").GetComponent<engine::Animator>();
    Press("SettingBtn");
    // Gives the animator time to reach the Open state; the closing press below gets the same 20
    // frames.
    Frames(20);
    EXPECT_TRUE(start.isSetting);
    EXPECT_TRUE(panel.IsInState("Open"));
    EXPECT_TRUE(Part("SettingPanel/Panel").activeSelf());
    // Shown again while the panel is open: the flag must stay set, or the next press would open
    // the panel instead of hiding it.
    Reshow();
    EXPECT_TRUE(start.isSetting);
    Press("SettingBtn");
    Frames(20);
    EXPECT_FALSE(start.isSetting);
    EXPECT_TRUE(panel.IsInState("Hide"));
    EXPECT_FALSE(Part("SettingPanel/Panel").activeSelf());
}

TEST_F(StartScreen, TheShakeToggleShowsItsOffSignAndSurvivesAShowing) {
    StartUIManager& start = StartUIManager::GetInstance();
    Press("SettingPanel/Panel/ShakeBtn");
    EXPECT_FALSE(start.isShake);
    EXPECT_TRUE(Part("SettingPanel/Panel/ShakeBtn/NoShake").activeSelf());
    // Flag and sign are both checked again, since a showing could keep the flag and still reset
    // the sign.
    Reshow();
    EXPECT_FALSE(start.isShake);
    EXPECT_TRUE(Part("SettingPanel/Panel/ShakeBtn/NoShake").activeSelf());
    Press("SettingPanel/Panel/ShakeBtn");
    EXPECT_TRUE(start.isShake);
    EXPECT_FALSE(Part("SettingPanel/Panel/ShakeBtn/NoShake").activeSelf());
}

TEST_F(StartScreen, SoundOffStopsTheMusicSilencesItsOwnClickAndOnRestartsTheTrack) {
    StartUIManager& start = StartUIManager::GetInstance();
    SoundManager& sound = SoundManager::GetInstance();
    ASSERT_TRUE(Music().isPlaying());
    const int clicks = Music().oneShotCount();
    Press("SettingPanel/Panel/SoundBtn");
    EXPECT_FALSE(sound.musicOpen);
    EXPECT_FALSE(start.isSound);
    EXPECT_FALSE(Music().isPlaying());
    // The press that turns sound off adds no click, so the handler must have silenced the sound by
    // the time the click is due.
    EXPECT_EQ(Music().oneShotCount(), clicks);
    EXPECT_TRUE(Part("SettingPanel/Panel/SoundBtn/NoSound").activeSelf());
    // A showing while sound is off plays no music and keeps the sign.
    Reshow();
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_TRUE(Part("SettingPanel/Panel/SoundBtn/NoSound").activeSelf());
    // Read after the showing, so the + 1 below counts just the track started by the second press.
    const int plays = Music().playCount();
    Press("SettingPanel/Panel/SoundBtn");
    EXPECT_TRUE(sound.musicOpen);
    EXPECT_TRUE(start.isSound);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().playCount(), plays + 1);
    // Measured from before the first press: of the two presses, one was heard.
    EXPECT_EQ(Music().oneShotCount(), clicks + 1);
    EXPECT_FALSE(Part("SettingPanel/Panel/SoundBtn/NoSound").activeSelf());
}

}  // namespace
