// A phone sends the game to the background and brings it back: play pauses as the pause
// button does, the music stops and comes back, the save is checkpointed, and coming back
// shows the pause panel; on the start screen nothing but the music and the save.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/ui/PhoneLife.h"
#include "game/ui/UIManager.h"
#include "tests/unit/level/MainSceneFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::AppLife;
using game::GameManager;
using game::GameState;
using game::UIManager;

class PhoneLifeTest : public testing_support::MainSceneFixture {
protected:
    std::unique_ptr<engine::KeyValueStore> OpenStore() override {
        dir_ = fs::temp_directory_path() / ("stillfire_phone_life_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        return std::move(engine::KeyValueStore::Open(dir_ / "save.db")).value();
    }
    void PrepareSave(engine::KeyValueStore& s) override {
        s.SetInt("NewGame", 1);
        s.SetInt("LevelNum", 5);
    }
    void TearDown() override {
        MainSceneFixture::TearDown();
        fs::remove_all(dir_);
    }
    // What the window does with SDL's events: the input's listener hears each at once.
    void Background() {
        world->input().PostAppLife(AppLife::WillEnterBackground);
        world->input().PostAppLife(AppLife::DidEnterBackground);
    }
    void Foreground() {
        world->input().PostAppLife(AppLife::WillEnterForeground);
        world->input().PostAppLife(AppLife::DidEnterForeground);
        Frames(1);
    }
    bool MusicPlaying() { return game::SoundManager::instance->audioSource.get()->isPlaying(); }
    bool PanelShown() { return UIManager::GetInstance().PauseUI.get()->activeInHierarchy(); }
    // The save's write-ahead log: a checkpoint empties it.
    uintmax_t LogSize() { return fs::file_size(dir_ / "save.db-wal"); }
    void StartPlay() {
        UIManager::GetInstance().OpenGameView();
        GameManager::GetInstance().gameState = GameState::Start;
        Frames(2);
    }

    fs::path dir_;
};

TEST_F(PhoneLifeTest, TheListenerIsOnTheMainScene) {
    EXPECT_NE(dynamic_cast<game::PhoneLife*>(world->input().appLifeListener()), nullptr);
}

TEST_F(PhoneLifeTest, InPlayTheBackgroundPausesStopsTheMusicAndCheckpointsAndTheForegroundShowsThePanel) {
    StartPlay();
    ASSERT_TRUE(MusicPlaying());
    game::GameData::GetInstance().SetMoney(77);  // a write waiting in the log
    ASSERT_GT(LogSize(), 0u);

    Background();
    EXPECT_EQ(GameManager::GetInstance().gameState, GameState::Pause);
    EXPECT_EQ(world->time().timeScale, 0.0f);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(LogSize(), 0u) << "the save is checkpointed before the system may end the program";

    Foreground();
    EXPECT_TRUE(MusicPlaying());
    EXPECT_TRUE(PanelShown()) << "play waits on the pause panel";
    EXPECT_EQ(GameManager::GetInstance().gameState, GameState::Pause);
    EXPECT_EQ(world->time().timeScale, 0.0f);
}

TEST_F(PhoneLifeTest, OnTheStartScreenOnlyTheMusicStopsAndTheSaveIsCheckpointed) {
    ASSERT_TRUE(UIManager::GetInstance().StartUI.get()->activeInHierarchy());
    ASSERT_TRUE(MusicPlaying());
    game::GameData::GetInstance().SetMoney(78);
    const GameState before = GameManager::GetInstance().gameState;
    Background();
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(LogSize(), 0u);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(GameManager::GetInstance().gameState, before);
    Foreground();
    EXPECT_TRUE(MusicPlaying());
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(UIManager::GetInstance().StartUI.get()->activeInHierarchy());
}

TEST_F(PhoneLifeTest, MusicSwitchedOffStaysOffAndPlayPausedByThePlayerStaysPaused) {
    StartPlay();
    game::SoundManager::instance->SetMusic();  // the settings' switch: off
    UIManager::GetInstance().OpenPauseView();
    GameManager::GetInstance().gameState = GameState::Pause;
    Background();
    Foreground();
    EXPECT_FALSE(MusicPlaying());
    EXPECT_TRUE(PanelShown());
}

}  // namespace
