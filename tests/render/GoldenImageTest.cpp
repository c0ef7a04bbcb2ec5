// Fixed runs of the game (fixed seed, fixed 1/60 s frames, the autoplayer's pointer) rendered
// through the program's own --screenshot path and compared with golden pictures: a change that
// stops drawing the level, the soldier, an enemy or an effect fails here.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "app/GameRun.h"
#include "app/RunOptions.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

class GoldenFrames : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(STILLFIRE_RENDER_TEST_OUT) / "golden_runs" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = dir / "save.db";
        app::RunOptions first;  // a short headless run writes the starting progress
        first.headless = true;
        first.frames = 60;  // through the loading screen into the start screen
        first.savePath = save.string();
        ASSERT_EQ(app::RunGame(first), 0);
    }

    void SetSave(const char* key, int value) {
        auto store = std::move(engine::KeyValueStore::Open(save)).value();
        store->SetInt(key, value);
    }

    // Plays `frames` frames with the autoplayer and returns the screenshot of the last one.
    std::string Shoot(long frames) {
        app::RunOptions run;
        run.autoplay = true;
        run.seed = 1;
        run.savePath = save.string();
        run.screenshotPath = (dir / "shot.png").string();
        run.atFrame = frames;
        EXPECT_EQ(app::RunGame(run), 0);
        return run.screenshotPath;
    }

    fs::path dir, save;
};

TEST_F(GoldenFrames, TheGuideRoomFromAbove) {
    EXPECT_TRUE(golden::MatchesGolden("guide_room", Shoot(60)));
}

// The autoplayer visits the skins screen while a skin is to be won or a better one to be worn:
// this player has done so already. (A fight is staged in ScreenGoldenTest.cpp: the pictures of
// autoplayed frames are only of moments before any fighting.)
TEST_F(GoldenFrames, TheSoldierInAnotherSkin) {
    SetSave("NewGame", 1);  // a fresh game puts every player in the first skin
    SetSave("LevelNum", 1);
    SetSave("HeadIndex", 7);
    SetSave("BodyIndex", 12);
    SetSave("UnlockBodyIndex1", 1);  // and the worn skins are better than any owned
    EXPECT_TRUE(golden::MatchesGolden("level1_skin_7_12", Shoot(60)));
}

}  // namespace
