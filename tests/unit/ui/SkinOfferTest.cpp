// The skin offer after a win: the skin each level count offers, its video (watched, failed,
// none), the decline, and an offer whose skin is already owned.
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/ui/GetSkinManager.h"
#include "unit/ui/SkinFixture.h"

namespace {

using game::GetSkinManager;

// Opens the offer at a chosen level count, calls the operation behind one of its buttons and reads
// back what that did. GetReward goes through the scripted host, whose video outcome the test
// delivers by hand, while Return declines. Results are checked in the save, the reports, the skins
// screen and the soldier's models, since a won skin has to reach them together. A finished offer
// is recognised by the return state and the transition cover.
class SkinOffer : public ui_test::SkinFixture {
protected:
    // The offer as the success screen opens it after the win that raised the count to L.
    GetSkinManager& Offer(int L) {
        Data().SetLevelNum(L);
        // Hidden first, because opening a screen that is already shown does not run its show-time
        // work again, and a test may call this several times.
        ui().HideGetSkinView();
        ui().OpenGetSkinView();
        return *ui().GetSkinUI->GetComponent<GetSkinManager>();
    }
    bool BackToTheStart() {
        // The offer must be gone, the state set and the cover up; the cover's later sweep is not
        // waited for.
        return !Shown(ui().GetSkinUI) && game::GameManager::instance->returnState == game::ReturnState::Success &&
               Shown(ui().SkipAnimationUI);
    }
    void SetUp() override {
        SkinFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the next line could use a manager that was never made.
        if (HasFatalFailure()) return;
        // Starts from a state other than Success, so that BackToTheStart cannot hold before the
        // offer has set it.
        game::GameManager::instance->returnState = game::ReturnState::ReturnStart;
    }
};

TEST_F(SkinOffer, EachWinOffersTheSkinItHasJustMadeAvailable) {
    struct Case {
        int L;
        int skin;
        bool head;
    };
    // Odd counts offer body (L + 1) / 2 and even ones head L / 2: 7 gives body 4, 8 gives head 4.
    const Case cases[] = {{1, 1, false}, {2, 1, true}, {7, 4, false}, {8, 4, true}, {37, 19, false}, {38, 19, true}};
    const game::SkinUIManager& screen = skins();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.L);
        const GetSkinManager::Offer at = GetSkinManager::OfferAt(c.L);
        EXPECT_EQ(at.skinIndex, c.skin);
        EXPECT_EQ(at.isHead, c.head);
        GetSkinManager& offer = Offer(c.L);
        EXPECT_EQ(offer.skinIndex, c.skin);
        EXPECT_EQ(offer.rewardImg->sprite, (c.head ? screen.headIcon : screen.bodyIcon)[c.skin]);
        // Names alternate body and head, body k at 2k and head k at 2k + 1, which is L + 1 for
        // both: count 7 is body 4 at 8, count 8 is head 4 at 9.
        EXPECT_EQ(offer.rewardSkinName->sprite, ui().SkinName[c.L + 1]);
        EXPECT_TRUE(ui().GetSkinUI->GetComponent<engine::Animator>()->IsInState("ShowUI"));
    }
}

TEST_F(SkinOffer, TheOfferFollowsAWinWhileItHasASkinThePlayerLacks) {
    EXPECT_FALSE(GetSkinManager::OffersSkinAt(0));
    EXPECT_TRUE(GetSkinManager::OffersSkinAt(1));
    EXPECT_TRUE(GetSkinManager::OffersSkinAt(38));
    EXPECT_FALSE(GetSkinManager::OffersSkinAt(39)) << "no head 20";
    // Count 6 is even and offers head 6 / 2 = 3, so owning that head leaves nothing to offer.
    Data().SetUnlockHeadIndex(3, 1);
    EXPECT_FALSE(GetSkinManager::OffersSkinAt(6)) << "head 3 already won on the skins screen";
}

TEST_F(SkinOffer, ShowingItAsksForTheSkinInterstitialAndTheBanner) {
    host->intersReady = true;
    // The start-up has already made calls to the host. The comparison below is with the whole
    // list, so it fixes the order and rules out further calls.
    host->calls.clear();
    Offer(5);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"ShowInters", "ShowBanner(0)"}));
    host->intersReady = false;
    host->calls.clear();
    Offer(5);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"ShowBanner(0)"}));
}

TEST_F(SkinOffer, ItsVideoWinsAndWearsTheSkinOnlyWhenWatched) {
    enum class Video { None, Failed, Watched };
    for (Video video : {Video::None, Video::Failed, Video::Watched}) {
        SCOPED_TRACE(static_cast<int>(video));
        // Locks body 3 again and puts body 1 back on, so no pass inherits the skin or the clothes
        // of the one before.
        Save({0, 1, 2}, {0, 1, 2}, 1, 0, 0);
        host->videoReady = video != Video::None;
        GetSkinManager& offer = Offer(5);  // body 3
        // Without this, a report from an earlier pass could answer for this one, and the empty
        // result expected after a failed video would mean little.
        host->reports.clear();
        offer.GetReward();
        EXPECT_EQ(Report("getskin_click"), R"({"eventName":"btnclick","data":{"getskin_click":3}})");
        if (video == Video::None) {
            EXPECT_EQ(ui().TipUI->Find("Tip/Text")->GetComponent<engine::Text>()->text, "暂无广告！");
            EXPECT_TRUE(Shown(ui().GetSkinUI));
            // The host's calls add up over the passes, so this zero holds only while the pass
            // without a video comes first.
            EXPECT_EQ(Count("ShowVideo"), 0u);
            continue;
        }
        host->DeliverVideoOutcome(video == Video::Watched);
        if (video == Video::Failed) {
            EXPECT_TRUE(Shown(ui().GetSkinUI)) << "the offer stays";
            EXPECT_EQ(Data().GetUnlockBodyIndex(3), 0);
            EXPECT_EQ(Report("getskin_video"), "");
            continue;
        }
        EXPECT_EQ(Data().GetUnlockBodyIndex(3), 1);
        EXPECT_EQ(Data().BodyIndex(), 3);
        EXPECT_EQ(Report("getskin_video"), R"({"eventName":"video","data":{"getskin_video":"Body3"}})");
        // The skins screen's body list is laid out again, and its worn card dresses the soldier.
        EXPECT_EQ(Card(false, 3).mSkinIndex, 3);
        // Body 3 stands at place 3 both as the first locked card and as the fourth owned one, so
        // the place proves nothing; the worn mark does.
        EXPECT_TRUE(Card(false, 3).use->gameObject().activeSelf());
        // Child 3 is body 3 and child 20 is head 0, as heads begin at 20.
        EXPECT_EQ(Preview(), (std::vector<int>{3, 20}));
        EXPECT_EQ(WornBodyModel(), "Body04");
        EXPECT_EQ(Soldier().playerPro.MaxHp, 1000 + 45);
        EXPECT_TRUE(BackToTheStart());
    }
}

TEST_F(SkinOffer, AWonHeadIsWornAndReportedAsAHead) {
    host->videoReady = true;
    GetSkinManager& offer = Offer(2);  // head 1
    offer.GetReward();
    host->DeliverVideoOutcome(true);
    EXPECT_EQ(Data().GetUnlockHeadIndex(1), 1);
    EXPECT_EQ(Data().HeadIndex(), 1);
    // Model names count from 1 and skin indices from 0, so head 1 is "Head02" here but "Head1" in
    // the report.
    EXPECT_EQ(WornHeadModel(), "Head02");
    EXPECT_EQ(Report("getskin_video"), R"({"eventName":"video","data":{"getskin_video":"Head1"}})");
    EXPECT_TRUE(BackToTheStart());
}

TEST_F(SkinOffer, DecliningGoesBackToTheStartWithoutTheSkin) {
    Offer(3).Return();
    EXPECT_TRUE(BackToTheStart());
    EXPECT_EQ(Data().GetUnlockBodyIndex(2), 0);
}

TEST_F(SkinOffer, AnOfferedSkinAlreadyOwnedGoesStraightOnWithoutAVideo) {
    host->videoReady = true;
    GetSkinManager& offer = Offer(4);  // head 2
    // Unlocked after the offer has opened, so GetReward has to notice the ownership when pressed.
    // A video is ready, so its absence below cannot come from the host having none.
    Data().SetUnlockHeadIndex(2, 1);   // won on the skins screen meanwhile
    offer.GetReward();
    EXPECT_EQ(Count("ShowVideo"), 0u);
    EXPECT_TRUE(BackToTheStart());
}

TEST_F(SkinOffer, TheHighlightStartsWhenTheShowAnimationSaysSo) {
    GetSkinManager& offer = Offer(5);
    EXPECT_FALSE(offer.lightAnim->IsInState("Light"));
    Frames(60);  // the "ShowUI" animation calls LightAnimPlay
    EXPECT_TRUE(offer.lightAnim->IsInState("Light"));
}

}  // namespace
