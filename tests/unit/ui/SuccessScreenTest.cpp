// The success screen: what a win pays and grants, the count-up of the balances, the video
// bonus, and where the player goes after collecting.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/level/MapManager.h"
#include "game/ui/GetNewGunUIManager.h"
#include "game/ui/GetSkinManager.h"
#include "game/ui/SuccessUIManager.h"
#include "unit/ui/ScreenFixture.h"

namespace {

using game::GameData;
using game::SuccessUIManager;

// Opening the success view is what raises the level count and pays the reward. The tests therefore
// describe the save as it stood before the win, call Win, and compare the save and the texts with
// the values expected after it.
class SuccessScreen : public ui_test::ScreenFixture {
protected:
    // Wins the level whose count is `levelNum` (0 with newGame 0: the guide level).
    SuccessUIManager& Win(int levelNum, int newGame = 1, int money = 0, int diamonds = 0) {
        // The save is written before the view opens, because the opening reads and changes it.
        // Balances start from the arguments on each call, so rewards of earlier wins in the same
        // test do not add up.
        GameData& data = GameData::GetInstance();
        data.SetNewGame(newGame);
        data.SetLevelNum(levelNum);
        data.SetMoney(money);
        data.SetDiamond(diamonds);
        // A view left open by an earlier win is closed first, so the next call opens it afresh.
        ui().HideSuccessView();
        ui().OpenSuccessView();
        return *ui().SuccessUI->GetComponent<SuccessUIManager>();
    }
    static std::string TextOf(const engine::ComponentRef<engine::Text>& t) { return t->text; }
};

TEST_F(SuccessScreen, AWinPaysByTheRaisedLevelCountAndHandsOutTheFirstThreeGuns) {
    struct Case {
        int levelNum, newGame;
        int raised, diamonds, money;
        const char* gun;  // nullptr: none granted
        int slot;
    };
    // The reward is 10 diamonds and 100 money times the raised count: a win at 20 raises it to 21
    // and pays 210 and 2100. A gun comes with raised counts 1 to 3, and the count is also its
    // slot; from the win at 4 on, the cases expect none.
    const Case cases[] = {
        {0, 0, 1, 10, 100, "AssaultRifleDefault", 1},
        {1, 1, 2, 20, 200, "SMGDefault", 2},
        {2, 1, 3, 30, 300, "SniperRifleDefault", 3},
        {4, 1, 5, 50, 500, nullptr, 0},
        {20, 1, 21, 210, 2100, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNum);
        GameData& data = GameData::GetInstance();
        // Read anew for each case, because the guns granted by earlier cases stay in the save.
        const int weapons = data.WeaponNum();
        SuccessUIManager& screen = Win(c.levelNum, c.newGame, 1000, 40);
        EXPECT_EQ(data.LevelNum(), c.raised);
        EXPECT_EQ(data.NewGame(), 1);
        // The manager holds the folded number, while the save keeps counting up without folding.
        EXPECT_EQ(game::GameManager::levelNum, game::FoldLevelNum(c.raised));
        EXPECT_EQ(data.Diamond(), 40 + c.diamonds);
        EXPECT_EQ(data.Money(), 1000 + c.money);
        EXPECT_EQ(TextOf(screen.diamondNum), std::to_string(c.diamonds));
        EXPECT_EQ(TextOf(screen.moneyNum), std::to_string(c.money));
        EXPECT_EQ(TextOf(screen.millonNum), "1000") << "the balance before the reward, until the count-up";
        EXPECT_EQ(TextOf(screen.goldNum), "40");
        if (c.gun) {
            // A grant has to show in four places: the unlock flag, the gun in use for its slot,
            // the new-gun entry and the weapon count.
            EXPECT_EQ(data.GetUnlockGunIndex(c.gun), 1);
            EXPECT_EQ(data.GetUseGunIndex(c.slot), c.gun);
            EXPECT_EQ(data.HasNewGunLock(), c.gun);
            EXPECT_EQ(data.WeaponNum(), weapons + 1);
        } else {
            EXPECT_EQ(data.WeaponNum(), weapons);
        }
    }
}

TEST_F(SuccessScreen, TheGuideLevelWinStartsTheFirstZoneAndReportsTheGuide) {
    Win(0, 0);
    EXPECT_EQ(GameData::GetInstance().SceneLevelNum(), 1);
    EXPECT_NE(Report("first_leader"), "");
    // The quotes are part of the text passed, which sets this event apart from longer names such
    // as win_getreward_click.
    EXPECT_EQ(Report("\"win\""), "");
}

TEST_F(SuccessScreen, ZonePicturesAndSignsFollowTheLevelCountBeforeTheRaise) {
    const std::vector<std::string>& zones = ui().sceneBg;
    ASSERT_EQ(zones.size(), 4u);
    struct Case {
        int levelNum, now, next, signs;
    };
    // With n the count before the raise, the current zone is ((n - 1) / 4) % 4, the next is one
    // further with wrap-around, and n % 4 signs are lit. For 13 that is 12 / 4 = 3, then 0, with 1
    // sign; 17 starts again at zone 0.
    for (Case c : {Case{1, 0, 1, 1}, Case{4, 0, 1, 0}, Case{7, 1, 2, 3}, Case{13, 3, 0, 1}, Case{16, 3, 0, 0},
                   Case{17, 0, 1, 1}}) {
        SCOPED_TRACE(c.levelNum);
        SuccessUIManager& screen = Win(c.levelNum);
        EXPECT_EQ(screen.nowSceneIcon->sprite, zones[c.now]);
        EXPECT_EQ(screen.nextSceneIcon->sprite, zones[c.next]);
        const std::vector<std::string>& levels = ui().BossImg;
        // The modulo is done in size_t, so a case with level 0 would turn -1 into a huge number;
        // the cases start at 1.
        EXPECT_EQ(screen.bossIcon->sprite, levels[(c.levelNum - 1) % levels.size()]);
        int shown = 0;
        for (const auto& sign : screen.bossman) shown += sign->gameObject().activeSelf();
        EXPECT_EQ(shown, c.signs);
        // The animation's sign event counts the level just won.
        screen.SetBossMan();
        shown = 0;
        for (const auto& sign : screen.bossman) shown += sign->gameObject().activeSelf();
        // One sign more than before, and none once the row is full: 7 goes from 3 signs to 8 % 4 =
        // 0.
        EXPECT_EQ(shown, (c.levelNum + 1) % 4);
    }
}

TEST_F(SuccessScreen, TheCountUpRunsOneSecondAndEndsOnTheNewBalances) {
    SuccessUIManager& screen = Win(2, 1, 1000, 50);  // pays 300 and 30
    // Starts the count-up by hand instead of through the reward animation, so its timing is known
    // to the frame. The flag is static and the elapsed time belongs to the screen, so both are
    // set.
    SuccessUIManager::addMoney = true;
    screen.addMoneyTime = 0;
    // Half of the second has passed: 1000 + 300 / 2 = 1150 and 50 + 30 / 2 = 65.
    Frames(5, 0.1f);
    EXPECT_EQ(TextOf(screen.millonNum), "1150");
    EXPECT_EQ(TextOf(screen.goldNum), "65");
    // Reaches 1.1 s, one step beyond the end, so rounding in the summed frame times cannot leave
    // the count-up unfinished. The elapsed time must be back at 0 for the next one.
    Frames(6, 0.1f);
    EXPECT_FALSE(SuccessUIManager::addMoney);
    EXPECT_EQ(screen.addMoneyTime, 0.0f);
    EXPECT_EQ(TextOf(screen.millonNum), "1300");
    EXPECT_EQ(TextOf(screen.goldNum), "80");
}

TEST_F(SuccessScreen, TheCountUpEndsOnWhatTheSaveHoldsWithTheCoinsThatFlewInAfterTheLastKill) {
    SuccessUIManager& screen = Win(2, 1, 1000, 50);  // pays 300 and 30
    // Three coins of the last enemy still on their way to the character.
    const glm::vec3 at = game::GameManager::instance->Player->transform().position();
    // The coins start at most about 0.58 from the character's position, near enough to be
    // collected while the reward is showing.
    for (glm::vec3 offset : {glm::vec3(0.3f, 0.5f, 0), glm::vec3(-0.3f, 0.5f, 0), glm::vec3(0, 0.5f, 0.3f)})
        ASSERT_NE(game::MapManager::instance->GetProp("money", at + offset, {}), nullptr);
    screen.GetReward();
    // Two waits are needed: the flag is still false before the animation starts the count-up, so
    // waiting just for false would succeed at once.
    ASSERT_TRUE(RunUntil([&] { return SuccessUIManager::addMoney; }, 2.0f));
    ASSERT_TRUE(RunUntil([&] { return !SuccessUIManager::addMoney; }, 2.0f));
    GameData& data = GameData::GetInstance();
    // 1000 + 300 from the win + 3 from the coins. The save is asserted first, because the text
    // check means little if the coins never arrived.
    ASSERT_EQ(data.Money(), 1303) << "the coins reached the character";
    EXPECT_EQ(TextOf(screen.millonNum), "1303");
    EXPECT_EQ(TextOf(screen.goldNum), "80");
}

TEST_F(SuccessScreen, TheRewardPopUpWaitsForTheCollectButtonOnEveryWinOfARun) {
    // Several wins on the same screen object, so a pop-up left active by one win would show up
    // before the button press of the next.
    for (int win = 0; win < 3; ++win) {
        SCOPED_TRACE(win);
        SuccessUIManager& screen = Win(5 + win);
        Frames(30);
        EXPECT_FALSE(screen.getReward->activeInHierarchy()) << "nothing pops up before 领取";
        screen.GetReward();
        Frames(30);
        EXPECT_TRUE(screen.getReward->activeInHierarchy());
    }
}

TEST_F(SuccessScreen, TheBossCardFliesIntoTheSignThatTheWinAddsToTheZone) {
    // Wins one after another in one run. The card steps on from the place the last sign marks
    // to the next one, where the sign of this win appears as it lands; after the win that
    // clears the row it goes into the last place, after the next one round into the first.
    struct Case {
        int levelNum, place;
        bool signThere;
    };
    glm::vec2 home(0);
    // The target place is n % 4, and (n + 1) % 4 signs are lit after the win. For n = 3 the card
    // goes to place 3 while 0 signs remain, hence no sign there; for n = 4 it goes to place 0 with
    // one sign lit.
    for (Case c : {Case{1, 1, true}, Case{2, 2, true}, Case{3, 3, false}, Case{4, 0, true}, Case{5, 1, true}}) {
        SCOPED_TRACE(c.levelNum);
        SuccessUIManager& screen = Win(c.levelNum);
        const auto& card = *screen.bossIcon->gameObject().GetComponent<engine::RectTransform>();
        Frames(36);  // 0.6 s: the card has popped in and waits on its own
        const engine::UiRect waiting = card.CanvasRect();
        EXPECT_NEAR(waiting.size().x, card.sizeDelta.x, 0.5f) << "full size at home, whatever the last win moved";
        // The first case records the resting place that the later ones are compared with, so level
        // 1 has to stay first in the list.
        if (c.levelNum == 1) home = waiting.center();
        EXPECT_NEAR(glm::distance(waiting.center(), home), 0.0f, 0.5f);
        Frames(30);  // 1.1 s: the move is over
        const engine::UiRect landed = card.CanvasRect();
        const engine::Image& sign = *screen.bossman[c.place];
        const engine::UiRect there = sign.gameObject().GetComponent<engine::RectTransform>()->CanvasRect();
        // The centre can still be compared although the card has shrunk to nothing by now.
        EXPECT_NEAR(glm::distance(landed.center(), there.center()), 0.0f, 0.5f);
        EXPECT_NEAR(landed.size().x, 0.0f, 0.5f) << "the card has gone into its sign";
        EXPECT_EQ(sign.gameObject().activeSelf(), c.signThere);
    }
}

TEST_F(SuccessScreen, TheVideoBonusAddsTwiceTheRewardAndTheCountUpEndsAboveIt) {
    // Set before the win, since whether the video button shows is settled by the opening.
    host->videoReady = true;
    SuccessUIManager& screen = Win(2, 1, 1000, 50);
    EXPECT_TRUE(screen.Video->activeSelf());
    screen.VideoGetReward();
    EXPECT_NE(Report("win_getreward_click"), "");
    // Pressing the button merely asks for the video; the bonus is paid when the host reports that
    // it was watched.
    host->DeliverVideoOutcome(true);
    GameData& data = GameData::GetInstance();
    // Base reward 300 was paid at the opening, and the video adds 2 * 300. Diamonds follow the
    // same rule with 30 and 60.
    EXPECT_EQ(data.Money(), 1000 + 300 + 600);
    EXPECT_EQ(data.Diamond(), 50 + 30 + 60);
    EXPECT_EQ(TextOf(screen.moneyNum), "300") << "the reward texts keep the base reward";
    EXPECT_EQ(TextOf(screen.diamondNum), "30");
    EXPECT_TRUE(screen.isGetReward) << "a granted bonus collects";
    EXPECT_NE(Report("win_getreward_video"), "");
    // The reward animation starts the count-up; it ends on the balances with the bonus.
    ASSERT_TRUE(RunUntil([&] { return SuccessUIManager::addMoney; }, 2.0f));
    ASSERT_TRUE(RunUntil([&] { return !SuccessUIManager::addMoney; }, 2.0f));
    EXPECT_EQ(TextOf(screen.millonNum), "1900");
    EXPECT_EQ(TextOf(screen.goldNum), "140");
}

TEST_F(SuccessScreen, AfterCollectingTheVideoButtonDoesNothingAndWithoutAVideoATipShows) {
    host->videoReady = true;
    SuccessUIManager& screen = Win(2);
    screen.GetReward();
    // An unchanged number of reports shows that the press was ignored altogether, not just left
    // unpaid.
    const size_t reports = host->reports.size();
    screen.VideoGetReward();
    EXPECT_EQ(host->reports.size(), reports);
    EXPECT_EQ(GameData::GetInstance().Money(), 300);

    host->videoReady = false;
    // Win sets the money back to 0, so 300 is again the plain reward of raised count 3.
    SuccessUIManager& again = Win(2);
    EXPECT_FALSE(again.Video->activeSelf());
    again.VideoGetReward();
    EXPECT_EQ(GameData::GetInstance().Money(), 300) << "no bonus without a video";
}

// Where the player goes 2.5 s after collecting, and on from the new-gun offer, which waits for
// its button; the offers are the main scene's.
class SuccessRouting : public SuccessScreen {
protected:
    enum class Next { NewGun, Skin, Start };
    // Wins, collects and waits until the success screen closes, then tells the route by which
    // offer is showing. The checks after the two early returns hold for the direct way back to the
    // start screen.
    Next AfterCollecting(int levelNum, bool video) {
        host->videoReady = video;
        ui().HideStartView();  // as the start button left it
        // Set to a different value than the expected one, so that finding Success at the end
        // proves the routing wrote it. The mini level is set to 1 below for the same reason.
        game::GameManager::instance->returnState = game::ReturnState::ReturnStart;
        SuccessUIManager& screen = Win(levelNum, levelNum > 0 ? 1 : 0);
        game::GameData::GetInstance().SetMiniLevelNum(1);
        screen.GetReward();
        // Stops just short of 2.5 s; the wait that follows allows 0.2 s, so the screen must close
        // between about 2.4 and 2.6 s.
        Frames(static_cast<int>(2.4f / kFrame));
        EXPECT_TRUE(Shown(ui().SuccessUI)) << "the reward shows for 2.5 s";
        EXPECT_TRUE(RunUntil([&] { return !Shown(ui().SuccessUI); }, 0.2f));
        EXPECT_EQ(game::GameData::GetInstance().MiniLevelNum(), 0);
        EXPECT_EQ(game::GameManager::instance->gameState, game::GameState::Ready);
        if (Shown(ui().GetNewGunUI)) return Next::NewGun;
        if (Shown(ui().GetSkinUI)) return Next::Skin;
        EXPECT_EQ(game::GameManager::instance->returnState, game::ReturnState::Success);
        EXPECT_TRUE(Shown(ui().SkipAnimationUI));
        return Next::Start;
    }
};

TEST_F(SuccessRouting, TheFirstWinsGoToTheNewGunOfferThenTheSkinOfferWhileVideosLast) {
    enum class Gun { Free, Declined, Watched, None };  // what the player does on the new-gun offer
    struct Case {
        int levelNum;  // before the raise
        bool video;
        Next next;
        Gun gun;
        bool skinOfferAfterTheGun;
        int ownedHead;  // a head already won, -1 for none
    };
    // Without a video, 0 and 2 still lead to a free gun, while 3 and 5 go straight back. With one,
    // 3 and 4 offer a gun to be earned by watching, and 5 and 37 lead to a skin; at 38 the skin
    // offers have ended.
    const Case cases[] = {
        {0, false, Next::NewGun, Gun::Free, false, -1},    {2, false, Next::NewGun, Gun::Free, false, -1},
        {1, true, Next::NewGun, Gun::Free, true, -1},      {3, false, Next::Start, Gun::None, false, -1},
        {3, true, Next::NewGun, Gun::Declined, true, -1},  {4, true, Next::NewGun, Gun::Watched, true, -1},
        {5, true, Next::Skin, Gun::None, false, -1},       {37, true, Next::Skin, Gun::None, false, -1},
        {38, true, Next::Start, Gun::None, false, -1},     {5, false, Next::Start, Gun::None, false, -1},
        // The skin of the offer (head 3 at 6, head 2 at 4) is owned already: straight back.
        {5, true, Next::Start, Gun::None, false, 3},       {3, true, Next::NewGun, Gun::Declined, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.levelNum << " video " << c.video << " owned " << c.ownedHead);
        GameData& data = GameData::GetInstance();
        // The save outlives a case, so heads and guns gained earlier are locked again; otherwise
        // the route would depend on the order of the cases.
        for (int k = 1; k < 20; ++k) data.SetUnlockHeadIndex(k, k == c.ownedHead ? 1 : 0);
        data.SetUnlockGunIndex("HuntingRifleDefault", 0);
        data.SetUnlockGunIndex("GrenadeDefault", 0);
        EXPECT_EQ(AfterCollecting(c.levelNum, c.video), c.next);
        if (c.next == Next::NewGun) {
            Frames(60);
            ASSERT_TRUE(Shown(ui().GetNewGunUI)) << "the offer waits for its button";
            auto& offer = *ui().GetNewGunUI->GetComponent<game::GetNewGunUIManager>();
            EXPECT_EQ(offer.canGetReward, c.gun == Gun::Free);
            // Taken after the win, so a gun the win itself granted is already included and just a
            // watched video may add one.
            const int guns = data.WeaponNum();
            if (c.gun == Gun::Declined) {
                offer.NoThanks();
            } else {
                // Free and watched guns share this button; the difference is that the watched one
                // needs the host's outcome before it is granted.
                offer.VoideGetGun();
                if (c.gun == Gun::Watched) host->DeliverVideoOutcome(true);
            }
            EXPECT_EQ(data.WeaponNum(), guns + (c.gun == Gun::Watched ? 1 : 0));
        }
        // Returns at once if the skin offer is already up, as on the direct route. Otherwise it
        // gives the offer 0.2 s to follow the gun, and the cases without one must stay clear of it
        // for that long.
        const bool skinOffer = RunUntil([&] { return Shown(ui().GetSkinUI); }, 0.2f);
        EXPECT_EQ(skinOffer, c.next == Next::Skin || c.skinOfferAfterTheGun);
        // The skin offer waits for the player: declined here.
        if (skinOffer) ui().GetSkinUI->GetComponent<game::GetSkinManager>()->Return();
        // All routes end on the start screen. It was hidden before the win, so seeing it here
        // means the return really opened it.
        ASSERT_TRUE(RunUntil([&] { return Shown(ui().StartUI); }, 3.0f));
        EXPECT_FALSE(Shown(ui().GetNewGunUI));
        EXPECT_FALSE(Shown(ui().GetSkinUI));
        Frames(40);
    }
}

}  // namespace
