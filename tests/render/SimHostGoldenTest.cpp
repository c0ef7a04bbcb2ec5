// The desktop stand-in host's views as a player sees them, compared with golden pictures: its
// banner strip under the start screen, and a rewarded video's panel mid-countdown over it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "OffscreenGl.h"
#include "app/host/SimHost.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/Canvas.h"
#include "game/sdk/AppConfig.h"
#include "game/sdk/QuillSdk.h"
#include "game/ui/UIManager.h"
#include "MainSceneShots.h"

namespace {

class SimHostGolden : public render_test::MainSceneShots {
protected:
    void SetUp() override {
        MainSceneShots::SetUp();
        if (HasFatalFailure()) return;
        // The start screen again, now that the host is there: it asks for the banner.
        ui->HideStartView();
        ui->OpenStartView();
    }
    void BeforeFirstFrame() override {
        savedSdkOn_ = game::AppConfig::SDK_ON;
        game::AppConfig::SDK_ON = true;
        host = std::make_unique<app::SimHost>(*world, app::SimHost::Settings{1.0, 1, "/dev/null"});
        world->SetHost(host.get());
        game::QuillSdk::Instance().BuildOroSdkInstance(game::QuillSdk::ORO_SDK_CLASS_NAME);
    }
    void TearDown() override {
        renderer.reset();
        host.reset();
        MainSceneShots::TearDown();
        game::QuillSdk::SetInstanceNull();
        game::AppConfig::SDK_ON = savedSdkOn_;
    }
    void PrepareSave(engine::KeyValueStore& save) override {
        SaveOfASecondLevelPlayer(save);
    }
    std::unique_ptr<app::SimHost> host;
    bool savedSdkOn_ = false;
};

TEST_F(SimHostGolden, TheBannerUnderTheStartScreen) {
    EXPECT_TRUE(host->bannerShown());
    EXPECT_TRUE(golden::MatchesGolden("sim_banner", Shoot("sim_banner", 60)));
}

TEST_F(SimHostGolden, AVideoMidCountdownOverTheStartScreen) {
    Frames(60);
    host->ShowVideo([] {});
    ASSERT_TRUE(host->showingAdvert());
    EXPECT_TRUE(golden::MatchesGolden("sim_video_countdown", Shoot("sim_video_countdown", 120)));
}

}  // namespace
