// The desktop stand-in host, played through the pointer as a player would: its videos grant
// only when watched to the end, its interstitials close at once, the banner comes and goes
// with the screens, the login answers after a second, analytics land in the file and the back
// key's dialog ends the game or goes away.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "game/core/GameManager.h"
#include "game/ui/SkinItem.h"
#include "game/ui/SkinUIManager.h"
#include "game/ui/WeaponItem.h"
#include "game/ui/WeaponUIManager.h"
#include "unit/host/SimHostFixture.h"

namespace {

using app::sim_host::kCloseButton;
using app::sim_host::kCountdown;
using app::sim_host::kSkipButton;

// Keeps the fixture's Fill() of 1.0, so an advert is there each time one is asked for.
// SimHostNoFill below is the counterpart with none.
class SimHost : public host_test::SimHostFixture {
protected:
    // The interstitial a result screen opens with: the panel at once, with its close button.
    void CloseInterstitial() {
        // A fatal assertion in a helper leaves only the helper: the lambda that called it still
        // goes on to look up its button.
        ASSERT_TRUE(Shown(Panel())) << "the screen opened with an interstitial";
        EXPECT_TRUE(Shown(PanelPart(kCloseButton)));
        EXPECT_FALSE(Shown(PanelPart(kSkipButton)));
        EXPECT_FALSE(Shown(PanelPart(kCountdown)));
        // Tap() runs two frames, pointer down and then up, so the next check sees the panel after
        // the release.
        Tap(*PanelPart(kCloseButton));
        EXPECT_FALSE(Shown(Panel()));
    }
    // Follows PanelPart() without a null check, so call it only once the panel is known to be
    // there.
    std::string Countdown() const {
        return PanelPart(kCountdown)->GetComponentInChildren<engine::Text>()->text;
    }
};

// Each video of the game, through the stand-in: what opens it and what it grants.
struct VideoCase {
    // Goes into the trace of each run, as in "revival, closed early", so a failure names its case.
    const char* name;
    // Opens the screen and returns the video button to tap.
    std::function<engine::GameObject*()> open;
    // A plain function pointer takes only lambdas without captures. The checks manage with that
    // because Data() is static and the game manager is a global instance, while the openers
    // capture the test and need std::function.
    bool (*granted)();
};

// Four videos, each watched and then closed early, make eight runs, and each run has a scene of
// its own.
TEST_F(SimHost, EveryVideoShowsThePanelAndGrantsOnlyWhenWatchedToTheEnd) {
    // The interstitial has to be closed first, as the open panel would take the tap meant for the
    // button. Find() may return a button that is hidden; the loop checks that it shows before
    // tapping it.
    auto fail = [this]() -> engine::GameObject* {
        Data().SetNewGame(1);
        Data().SetLevelNum(3);
        Data().SetMiniLevelNum(1);
        ui().OpenFailView();
        CloseInterstitial();
        return ui().FailUI->Find("ReviveBtn");
    };
    // Money starts from a known 1000, so the case can compare the total: 1000 + 300 + 600 = 1900
    // once the video is watched, and any other sum counts as not granted.
    auto success = [this]() -> engine::GameObject* {
        Data().SetNewGame(1);
        Data().SetLevelNum(2);
        Data().SetMoney(1000);
        ui().OpenSuccessView();
        CloseInterstitial();
        return ui().SuccessUI->Find("VideoBtn");
    };
    auto skinCard = [this] { return SkinCardVideo(); };
    // A missing card comes back as null, which the loop's assertion reports instead of a crash on
    // the tap.
    auto gunCard = [this]() -> engine::GameObject* {
        Data().SetLevelNum(4);
        Data().SetNewGame(1);
        ui().OpenWeaponView();
        game::WeaponUIManager::_instance->SetWeaponIndex(1);
        game::WeaponItem* card = game::WeaponUIManager::_instance->CardAt(4);  // the hunting rifle, locked
        return card ? card->unlockWeapon.get() : nullptr;
    };
    const VideoCase cases[] = {
        {"revival", fail, [] { return game::GameManager::instance->gameState == game::GameState::Start; }},
        {"success bonus", success, [] { return Data().Money() == 1000 + 300 + 600; }},
        {"skin card", skinCard, [] { return Data().GetUnlockBodyIndex(3) == 1; }},
        {"gun card", gunCard, [] { return Data().GetUnlockGunIndex("HuntingRifleDefault") == 1; }},
    };
    for (const VideoCase& c : cases) {
        for (bool watched : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (watched ? ", watched" : ", closed early"));
            // gtest has already built one scene for this test, so each pass takes the last one
            // down before building its own. gtest's closing TearDown() then pairs with the last
            // SetUp(). Without this, a grant from the watched run would still be there in the run
            // closed early.
            TearDown();
            SetUp();
            engine::GameObject* button = c.open();
            ASSERT_NE(button, nullptr);
            Wait(0.6f);  // the screen's opening step
            ASSERT_TRUE(Shown(button));
            Tap(*button);
            ASSERT_TRUE(Shown(Panel())) << "the video is a panel over the game";
            EXPECT_TRUE(Shown(PanelPart(kSkipButton)));
            EXPECT_FALSE(Shown(PanelPart(kCloseButton))) << "no close button before the countdown ends";
            EXPECT_EQ(Countdown(), "5 秒后可关闭");
            // Skipping after 2 of the 5 seconds must leave the count at 3, take the panel away and
            // grant nothing.
            if (!watched) {
                Wait(2.0f);
                EXPECT_EQ(Countdown(), "3 秒后可关闭");
                Tap(*PanelPart(kSkipButton));
                // Gives a late grant some frames to show itself before the check that there is
                // none.
                Wait(0.1f);
                EXPECT_FALSE(Shown(Panel()));
                EXPECT_FALSE(c.granted());
                continue;
            }
            // The two waits bracket the end of the countdown: at 4.9 s the close button is still
            // hidden, at 5.1 s it must show.
            Wait(4.9f);
            EXPECT_FALSE(Shown(PanelPart(kCloseButton)));
            EXPECT_FALSE(c.granted()) << "nothing before the end";
            Wait(0.2f);
            ASSERT_TRUE(Shown(PanelPart(kCloseButton)));
            EXPECT_FALSE(Shown(PanelPart(kSkipButton)));
            // The reward is checked only after this tap, so the test leaves open whether the end
            // of the countdown or the closing hands it out.
            Tap(*PanelPart(kCloseButton));
            Wait(0.1f);
            EXPECT_FALSE(Shown(Panel()));
            EXPECT_TRUE(c.granted());
        }
    }
}

TEST_F(SimHost, TheCountdownRunsOnRealTimeWhileTheGameIsPaused) {
    engine::GameObject* video = SkinCardVideo();
    ASSERT_NE(video, nullptr);
    Wait(0.5f);
    Tap(*video);
    ASSERT_TRUE(Shown(Panel()));
    // Stopped only once the panel is open, so what is measured is the countdown itself: 5.1 s of
    // frames against its 5 s.
    world->time().timeScale = 0;
    Wait(5.1f);
    EXPECT_TRUE(Shown(PanelPart(kCloseButton)));
    world->time().timeScale = 1;
}

TEST_F(SimHost, ThePanelLiesOverEveryScreenAndTakesThePressesMeantForThem) {
    engine::GameObject* video = SkinCardVideo();
    ASSERT_NE(video, nullptr);
    Wait(0.5f);
    Tap(*video);
    ASSERT_TRUE(Shown(Panel()));
    ui().OpenTipView("x");  // a screen shown after the panel
    Wait(0.1f);
    engine::GameObject* canvas = world->Find("Canvas");
    // The tip opened after the panel, so a panel that merely kept its old place among the canvas's
    // children could end up before it.
    EXPECT_EQ(canvas->child(canvas->childCount() - 1), Panel()) << "still the last child";
    // The analytics file is the witness here: the same number of lines before and after the tap
    // means that no event was written.
    const size_t before = AnalyticsLines().size();
    Tap(*game::SkinUIManager::_instance->CardAt(false, 4)->gameObject().parent());
    EXPECT_EQ(AnalyticsLines().size(), before) << "no card under the panel heard the tap";
}

class SimHostNoFill : public host_test::SimHostFixture {
protected:
    // BeforeFirstFrame() hands this to the host's settings while the scene is built, so a change
    // made later in a test would not reach the host.
    double Fill() const override { return 0.0; }
};

TEST_F(SimHostNoFill, NoVideoIsATipAndNoRewardAndNoInterstitialShows) {
    Data().SetNewGame(1);
    Data().SetLevelNum(3);
    ui().OpenFailView();
    EXPECT_FALSE(Shown(Panel())) << "no interstitial";
    EXPECT_FALSE(Shown(ui().FailUI->Find("ReviveBtn"))) << "no video, no revival offer";
    // The fail screen goes away before the second half, which asks for a video from the skins
    // screen instead.
    ui().HideFailView();

    engine::GameObject* video = SkinCardVideo();
    ASSERT_NE(video, nullptr);
    Wait(0.5f);
    Tap(*video);
    EXPECT_FALSE(Shown(Panel()));
    EXPECT_TRUE(Shown(ui().TipUI));
    EXPECT_EQ(Tip(), "暂无广告！");
    // Longer than the 5 s a video lasts, so a reward paid out late would be caught too.
    // SkinCardVideo() left body 3 at 0.
    Wait(6.0f);
    EXPECT_EQ(Data().GetUnlockBodyIndex(3), 0);
}

TEST_F(SimHost, TheBannerIsAStripAlongTheBottomEdgeWhileTheStartScreenShows) {
    ui().OpenStartView();
    engine::GameObject* banner = View(app::sim_host::kBanner);
    ASSERT_TRUE(Shown(banner));
    // The rectangle is in canvas units with y counted up from the bottom edge, so a strip along
    // that edge runs from 0 to the banner's height, over the full width of 1080.
    const engine::UiRect r = banner->GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(r.min.y, 0.0f);
    EXPECT_FLOAT_EQ(r.max.y, app::sim_host::kBannerHeight);
    EXPECT_FLOAT_EQ(r.min.x, 0.0f);
    EXPECT_FLOAT_EQ(r.max.x, 1080.0f);
    // The start screen's lowest button stands clear of it.
    const engine::UiRect start = ui().StartUI->Find("StartBtn")->GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_GT(start.min.y, r.max.y);

    ui().HideStartView();
    ui().OpenGameView();
    EXPECT_FALSE(Shown(banner)) << "the game screen hides it";
}

// The callbacks hold references to the two local counters, so the login has to answer within this
// test. The waits of 0.9 s and then 0.2 s bracket the one second, and the count shows that the
// answer comes once.
TEST_F(SimHost, ALoginSucceedsOneSecondAfterItIsAsked) {
    int successes = 0, failures = 0;
    game::QuillSdk::Instance().Login([&] { ++successes; }, [&] { ++failures; });
    Wait(0.9f);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(host->loginFlag());
    Wait(0.2f);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(host->loginFlag());
}

TEST_F(SimHost, EachAnalyticsDocumentIsALineOfTheFile) {
    Data().SetNewGame(1);
    Data().SetLevelNum(3);
    Data().SetMiniLevelNum(2);
    ui().OpenFailView();
    game::QuillSdk::Instance().ShuShuDotEvent(game::ShuShuEventName::levelpro, game::ShuShuFieldName::win, 5);
    const std::vector<std::string> lines = AnalyticsLines();
    // Guards the index below: with fewer than two lines, size() - 2 would wrap around to a huge
    // number.
    ASSERT_GE(lines.size(), 2u);
    // Opening the fail screen wrote this line itself, from level 3 and mini level 2 set above. The
    // explicit event follows it as the last line.
    EXPECT_EQ(lines[lines.size() - 2], R"({"eventName":"levelpro","data":{"fail":"3/2"}})");
    EXPECT_EQ(lines.back(), R"({"eventName":"levelpro","data":{"win":5}})") << "an integer stays an integer";
}

TEST(SimHostAnalytics, AFileThatCannotBeOpenedIsOneLineNamingItAndNothingElse) {
    // The process id keeps test runs at the same time from sharing the file.
    const std::filesystem::path blocker =
        std::filesystem::temp_directory_path() / ("stillfire-sim-blocker-" + std::to_string(::getpid()));
    std::ofstream(blocker) << "a file, not a folder";
    // A path below a regular file cannot be opened or have its folder made, whatever rights the
    // test runs with.
    const std::filesystem::path path = blocker / "analytics.jsonl";
    testing::internal::CaptureStderr();
    {
        // The log lives in a block of its own, so the captured errors cover its whole life, from
        // the constructor to the destructor.
        app::AnalyticsLog log(path);
        EXPECT_FALSE(log.open());
        // Appending to a log that is not open must do no harm and add no second message.
        log.Append(R"({"eventName":"uishow","data":{"skinui":"1"}})");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    std::filesystem::remove(blocker);
    EXPECT_NE(err.find(path.string()), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(SimHostAnalytics, TheDefaultFileLiesBesideTheSaveOrInTheDataFolder) {
    EXPECT_EQ(app::DefaultAnalyticsPath("/games/x/save.db"), std::filesystem::path("/games/x/analytics.jsonl"));
    // A store in memory has no folder of its own, so the file goes where the default save would
    // lie.
    EXPECT_EQ(app::DefaultAnalyticsPath(":memory:"),
              engine::KeyValueStore::DefaultPath().parent_path() / "analytics.jsonl");
}

TEST_F(SimHost, TheBackKeyAsksWhetherToQuitAndYesEndsTheGameCleanly) {
    engine::GameObject* dialog = View(app::sim_host::kExitDialog);
    // Press and release fall on separate frames, so the next call is a new press. The dialog is
    // looked up again each time, after the frames that may have changed it.
    auto back = [&] {
        world->input().PressKey(engine::Key::Back);
        world->Frame(kFrame);
        world->input().ReleaseKey(engine::Key::Back);
        world->Frame(kFrame);
        dialog = View(app::sim_host::kExitDialog);
    };
    back();
    ASSERT_TRUE(Shown(dialog));
    EXPECT_EQ(dialog->Find("Card/Question/Text")->GetComponent<engine::Text>()->text, "退出游戏？");
    // "No" comes first because it leaves the game running, so the same scene can go on to try
    // "yes".
    Tap(*dialog->Find(std::string("Card/") + app::sim_host::kNoButton));
    EXPECT_FALSE(Shown(dialog));
    EXPECT_FALSE(world->quitRequested());
    back();
    Tap(*dialog->Find(std::string("Card/") + app::sim_host::kYesButton));
    EXPECT_TRUE(world->quitRequested());
    EXPECT_EQ(world->exitCode(), 0);
}

}  // namespace
