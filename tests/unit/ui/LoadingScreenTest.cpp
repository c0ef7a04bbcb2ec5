// The loading scene: its bar follows the main scene's load and the main scene replaces it.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GameSession.h"
#include "game/ui/LoadingUIManager.h"
#include "game/ui/UIManager.h"

namespace {

class LoadingScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WorldSettings settings = game::GameSession::ContentSettings();
        settings.realTime = true;  // as in a player's window: the load is spread over frames
        session = std::make_unique<game::GameSession>(settings);
        world = &session->world();
        engine::Status loaded = world->LoadScene("Loading");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }
    void TearDown() override {
        world = nullptr;
        session.reset();
    }
    game::LoadingUIManager* Screen() {
        engine::GameObject* ui = world->Find("LoadingUI");
        return ui ? ui->GetComponent<game::LoadingUIManager>() : nullptr;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::unique_ptr<game::GameSession> session;
    engine::World* world = nullptr;
};

TEST_F(LoadingScreen, TheBarRisesFromATenthToFullThenTheMainSceneReplacesTheLoadingScene) {
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(game::UIManager::instance, nullptr);
    Screen()->loadFrameBudget = 0;  // a piece a frame, so each step of the bar shows
    std::vector<float> fills;
    for (int frame = 0; frame < 120 && Screen(); ++frame) {
        world->Frame(kFrame);
        if (game::LoadingUIManager* screen = Screen()) fills.push_back(screen->fill());
    }
    ASSERT_EQ(Screen(), nullptr) << "the main scene never activated";
    ASSERT_FALSE(world->quitRequested()) << world->quitMessage();
    EXPECT_NE(game::UIManager::instance, nullptr);
    EXPECT_NE(game::GameManager::instance, nullptr);
    EXPECT_EQ(world->Find("Canvas")->Find("LoadingUI"), nullptr);

    ASSERT_GE(fills.size(), 2u);
    bool between = false;
    for (size_t i = 0; i < fills.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(fills[i], 0.1f);
        if (i > 0) {
            EXPECT_GE(fills[i], fills[i - 1]);
        }
        between = between || (fills[i] > 0.1f && fills[i] < 1.0f);
    }
    EXPECT_TRUE(between) << "the bar jumped straight to full";
    // The bar is full on the frame the scene is let go, before the scene replaces it.
    EXPECT_FLOAT_EQ(fills.back(), 1.0f);

    // The main scene then runs as it would have been loaded directly.
    for (int frame = 0; frame < 3; ++frame) world->Frame(kFrame);
    ASSERT_FALSE(world->quitRequested()) << world->quitMessage();
    EXPECT_TRUE(game::UIManager::GetInstance().StartUI.get()->activeInHierarchy());
}

TEST_F(LoadingScreen, HeldBackTheLoadStopsAtNineTenthsAndTheCurrentSceneStays) {
    engine::SceneLoad load(*world, "Main");
    load.allowSceneActivation = false;
    int pieces = 0;
    load.AddPiece(2.0f, [&pieces] {
        ++pieces;
        return engine::Ok();
    });
    std::vector<float> progress;
    for (int i = 0; i < 10; ++i) {
        load.Advance();
        progress.push_back(load.progress());
    }
    EXPECT_EQ(pieces, 1);
    EXPECT_FLOAT_EQ(progress[0], 0.3f);  // the parsing weighs 1 of 3
    EXPECT_FLOAT_EQ(progress[1], 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(load.isDone());
    EXPECT_NE(world->Find("LoadingUI"), nullptr);
    EXPECT_EQ(game::UIManager::instance, nullptr);

    load.allowSceneActivation = true;
    load.Advance();
    EXPECT_TRUE(load.isDone());
    EXPECT_FLOAT_EQ(load.progress(), 1.0f);
    EXPECT_EQ(world->Find("LoadingUI"), nullptr);
    EXPECT_NE(game::UIManager::instance, nullptr);
}

TEST_F(LoadingScreen, AFailedPieceStopsTheLoadWhereItIsAndNamesTheScene) {
    struct Case {
        const char* scene;
        bool failingPiece;
    };
    // A scene that cannot be read stops before anything; a failing piece after the parsing.
    const Case cases[] = {{"NoSuchScene", false}, {"Main", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::SceneLoad load(*world, c.scene);
        if (c.failingPiece) load.AddPiece(1.0f, [] { return engine::Status{engine::Error{"sounds/x.wav: unreadable"}}; });
        load.AddPiece(1.0f, [] { return engine::Ok(); });
        for (int i = 0; i < 5; ++i) load.Advance();
        EXPECT_TRUE(load.failed());
        EXPECT_FALSE(load.isDone());
        EXPECT_NE(load.error().find(c.scene), std::string::npos) << load.error();
        EXPECT_NEAR(load.progress(), c.failingPiece ? 0.3f : 0.0f, 1e-5f);
        EXPECT_NE(world->Find("LoadingUI"), nullptr);
    }
}

// Headless runs, screenshots and tests step fixed frames: the load must not depend on how fast
// the machine is, or the same seed would play a different game. It is done within one frame.
TEST(LoadingScreenFixedSteps, TheWholeLoadHappensInOneFrameWhateverTheMachine) {
    game::GameSession session(game::GameSession::ContentSettings());
    engine::World& world = session.world();
    ASSERT_TRUE(world.LoadScene("Loading").ok());
    int frames = 0;
    while (!game::UIManager::instance && frames < 10) {
        world.Frame(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_NE(game::UIManager::instance, nullptr);
    EXPECT_LE(frames, 3) << "the first frame loads everything, the next activates the main scene";
}

// A sound is not worth stopping the game for. A sound file that does not decode - one that no
// kind plays, or one the sound manager plays - is one line on stderr naming the file, plays as
// silence, and the main scene starts as usual.
TEST(LoadingScreenSounds, ASoundThatDoesNotDecodeIsOneLineAndTheGameStarts) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("stillfire-loading-sounds-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path content = folder / "content";
    fs::copy(STILLFIRE_CONTENT_DIR, content, fs::copy_options::recursive);
    // The content folder comes before the generated one, so this coin sound replaces the real one.
    for (const char* name : {"Unused.wav", "GetCoin.wav"})
        std::ofstream(content / "audio" / name) << "RIFF, but no sound";

    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto device = engine::AudioDevice::Open();
    ASSERT_TRUE(device.ok()) << device.error();
    std::string err;
    {
        engine::WorldSettings settings = game::GameSession::ContentSettings();
        settings.contentRoot = content;
        game::GameSession session(settings);
        engine::World& world = session.world();
        world.SetAudio(device->get());
        ASSERT_TRUE(world.LoadScene("Loading").ok());
        ::testing::internal::CaptureStderr();
        for (int frame = 0; frame < 10 && !game::UIManager::instance; ++frame)
            world.Frame(1.0f / 60.0f);
        world.Frame(1.0f / 60.0f);
        game::SoundManager::GetInstance().PlaySound(game::SoundType::GetCoin, 1.0f);
        game::SoundManager::GetInstance().PlaySound(game::SoundType::PistolShoot, 1.0f);
        err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(world.quitRequested()) << world.quitMessage();
        EXPECT_NE(game::UIManager::instance, nullptr) << "the main scene never started";
        EXPECT_FALSE(device->get()->LoadResourceClip(world.resources(), "audio/GetCoin.wav").ok());
        EXPECT_TRUE(
            device->get()->LoadResourceClip(world.resources(), "audio/PistolShoot.wav").ok());
    }
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << err;
    for (const char* name : {"Unused.wav", "GetCoin.wav"}) {
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.find(name) != std::string::npos;
                                }),
                  1)
            << name << " in:\n"
            << err;
    }
    fs::remove_all(folder);
}

}  // namespace
