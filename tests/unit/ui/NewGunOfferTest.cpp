// The new-gun offer after each of the first five wins: the gun of each level count, the free
// first three, the video of the fourth and fifth (watched, failed, none), the decline, and the
// offer's own faults: a button set up by an earlier offer, a grant written in pieces or twice,
// and a level count with no gun.
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/core/GunTypes.h"
#include "game/ui/GetNewGunUIManager.h"
#include "game/ui/GetSkinManager.h"
#include "unit/ui/SkinFixture.h"

namespace {

using game::GetNewGunUIManager;

constexpr const char* kGuns[] = {"PistolDefault",      "AssaultRifleDefault", "SMGDefault",
                                 "SniperRifleDefault", "HuntingRifleDefault", "GrenadeDefault"};

class NewGunOffer : public ui_test::SkinFixture {
protected:
    void SetUp() override {
        SkinFixture::SetUp();
        if (HasFatalFailure()) return;
        game::GameManager::instance->returnState = game::ReturnState::ReturnStart;
    }
    // The save as the win that raised the count to L left it: the guns of the first three
    // wins up to L granted, the others locked.
    void WonUpTo(int L) {
        int owned = 1;
        for (int g = 1; g <= 5; ++g) {
            const bool granted = g <= 3 && g <= L;
            Data().SetUnlockGunIndex(kGuns[g], granted ? 1 : 0);
            owned += granted;
        }
        Data().SetWeaponNum(owned);
        Data().SetLevelNum(L);
    }
    // The offer as the success screen opens it.
    GetNewGunUIManager& Offer(int L) {
        WonUpTo(L);
        return Reopen();
    }
    GetNewGunUIManager& Reopen() {
        ui().HideGetNewGunView();
        ui().OpenGetNewGunView();
        return *ui().GetNewGunUI->GetComponent<GetNewGunUIManager>();
    }
    GetNewGunUIManager& offer() { return *ui().GetNewGunUI->GetComponent<GetNewGunUIManager>(); }
    bool BackToTheStart() {
        return !Shown(ui().GetNewGunUI) && !Shown(ui().GetSkinUI) &&
               game::GameManager::instance->returnState == game::ReturnState::Success && Shown(ui().SkipAnimationUI);
    }
    bool OnTheSkinOffer() { return !Shown(ui().GetNewGunUI) && Shown(ui().GetSkinUI); }
    size_t CallsStarting(const char* prefix) const {
        size_t n = 0;
        for (const std::string& c : host->calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    size_t Interstitials() const { return CallsStarting("ShowInters"); }
    size_t Videos() const { return CallsStarting("ShowVideo"); }
    std::string TipText() { return ui().TipUI->Find("Tip/Text")->GetComponent<engine::Text>()->text; }
};

TEST_F(NewGunOffer, EachOfTheFirstFiveWinsOffersItsGunFreeForThreeAndByVideoForTwo) {
    struct Case {
        int L;
        const char* gun;
        bool free;
    };
    const Case cases[] = {{1, "AssaultRifleDefault", true},
                          {2, "SMGDefault", true},
                          {3, "SniperRifleDefault", true},
                          {4, "HuntingRifleDefault", false},
                          {5, "GrenadeDefault", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.L);
        const std::optional<game::GunType> gun = GetNewGunUIManager::OfferedGunAt(c.L);
        ASSERT_TRUE(gun.has_value());
        EXPECT_EQ(game::GunTypeName(*gun), c.gun);
        GetNewGunUIManager& o = Offer(c.L);
        EXPECT_EQ(o.gunIcon->sprite, std::string("Guns/Picture/") + c.gun);
        EXPECT_EQ(o.gunName->sprite, std::string("Guns/Name/") + c.gun);
        EXPECT_EQ(o.canGetReward, c.free);
        EXPECT_EQ(o.noThank->activeSelf(), !c.free) << "a decline only where a video is asked";
        EXPECT_EQ(o.getGun->sprite, c.free ? "UI/ButtonGet" : "UI/ButtonGetVideo");
        EXPECT_FALSE(o.close);
        EXPECT_TRUE(ui().GetNewGunUI->GetComponent<engine::Animator>()->IsInState("NewGunUIShow"));
        // The show animation's events set the same buttons and start the highlight.
        Frames(60);
        EXPECT_EQ(o.canGetReward, c.free);
        EXPECT_EQ(o.getGun->sprite, c.free ? "UI/ButtonGet" : "UI/ButtonGetVideo");
        EXPECT_TRUE(o.lightAnim->IsInState("Light"));
    }
}

TEST_F(NewGunOffer, AFreeGunIsOnlyPresentedAndItsButtonLeavesWithoutAVideo) {
    for (bool video : {false, true}) {
        SCOPED_TRACE(video);
        host->videoReady = video;
        host->intersReady = true;
        host->calls.clear();
        GetNewGunUIManager& o = Offer(2);
        Frames(60);  // the show animation's UnlockGun asks for the gun interstitial
        EXPECT_EQ(Interstitials(), 1u);
        host->reports.clear();
        const int clicks = Clicks();
        o.VoideGetGun();
        EXPECT_EQ(Videos(), 0u);
        EXPECT_TRUE(host->reports.empty()) << "no video, no report";
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_EQ(Data().WeaponNum(), 3) << "the win granted it already";
        // On to the skin offer (head 1) while a video is ready, else to the start screen.
        if (video) {
            EXPECT_TRUE(OnTheSkinOffer());
            ui().HideGetSkinView();
        } else {
            EXPECT_TRUE(BackToTheStart());
        }
        game::GameManager::instance->returnState = game::ReturnState::ReturnStart;
        ui().HideSkipAnimationView();
    }
}

TEST_F(NewGunOffer, TheFourthAndFifthGunsAreWonOnlyByAWatchedVideo) {
    enum class Video { None, Failed, Watched };
    for (int L : {4, 5}) {
        for (Video video : {Video::None, Video::Failed, Video::Watched}) {
            SCOPED_TRACE(testing::Message() << "level " << L << " video " << static_cast<int>(video));
            host->videoReady = video != Video::None;
            host->intersReady = true;
            host->calls.clear();
            GetNewGunUIManager& o = Offer(L);
            Frames(60);
            EXPECT_EQ(Interstitials(), 0u) << "no interstitial before a video offer";
            host->reports.clear();
            const int clicks = Clicks();
            o.VoideGetGun();
            EXPECT_EQ(Clicks(), clicks + 1);
            EXPECT_EQ(Report("getweaponui_getweapon_video"),
                      R"({"eventName":"btnclick","data":{"getweaponui_getweapon_video":)" + std::to_string(L) + "}}");
            const char* gun = kGuns[L];
            if (video == Video::None) {
                EXPECT_EQ(TipText(), "暂无广告！");
                EXPECT_TRUE(Shown(ui().GetNewGunUI));
                EXPECT_EQ(Videos(), 0u);
                continue;
            }
            const size_t commits = store->commits();
            host->DeliverVideoOutcome(video == Video::Watched);
            if (video == Video::Failed) {
                EXPECT_TRUE(Shown(ui().GetNewGunUI)) << "the offer stays";
                EXPECT_EQ(Data().GetUnlockGunIndex(gun), 0);
                EXPECT_EQ(Data().WeaponNum(), 4);
                EXPECT_EQ(Report("getweapon_video_complete"), "");
                continue;
            }
            EXPECT_EQ(Data().GetUnlockGunIndex(gun), 1);
            EXPECT_EQ(Data().WeaponNum(), 5);
            EXPECT_EQ(store->commits() - commits, 1u) << "the gun and the count in one save";
            for (int slot = 0; slot < game::GameData::kGunSlotCount; ++slot)
                EXPECT_NE(Data().GetUseGunIndex(slot), gun) << "won, not equipped";
            EXPECT_EQ(Report("getweaponui_getweapon_video_complete"),
                      R"({"eventName":"btnclick","data":{"getweaponui_getweapon_video_complete":)" +
                          std::to_string(L) + "}}");
            // A video is ready still: the skin offer of the count follows (head 2, body 3).
            EXPECT_TRUE(OnTheSkinOffer());
            ui().HideGetSkinView();
        }
    }
}

TEST_F(NewGunOffer, DecliningTheVideoGunGoesOnWithoutIt) {
    for (bool video : {false, true}) {
        SCOPED_TRACE(video);
        host->videoReady = video;
        game::GameManager::instance->returnState = game::ReturnState::ReturnStart;
        Offer(4).NoThanks();
        EXPECT_EQ(Data().GetUnlockGunIndex("HuntingRifleDefault"), 0);
        EXPECT_TRUE(video ? OnTheSkinOffer() : BackToTheStart());
        ui().HideGetSkinView();
        ui().HideSkipAnimationView();
    }
}

// The button is set when the offer shows, from its own gun: a tap before the show animation's
// event neither gives the fourth gun away nor asks a video for the third.
TEST_F(NewGunOffer, ATapBeforeTheShowAnimationsEventUsesThisOffersButton) {
    host->videoReady = true;
    Offer(3);
    Frames(60);  // the free offer fully shown
    ui().HideGetNewGunView();
    GetNewGunUIManager& fourth = Offer(4);
    fourth.VoideGetGun();
    EXPECT_TRUE(Shown(ui().GetNewGunUI)) << "the video is asked for";
    EXPECT_NE(Report("getweaponui_getweapon_video"), "");
    host->DeliverVideoOutcome(false);

    ui().HideGetNewGunView();
    host->reports.clear();
    GetNewGunUIManager& third = Offer(3);
    third.VoideGetGun();
    EXPECT_TRUE(host->reports.empty());
    EXPECT_FALSE(Shown(ui().GetNewGunUI)) << "the free gun's button leaves";
}

// A gun already won (on the weapons screen, or by a video whose end came twice) is neither
// asked for again nor counted twice.
TEST_F(NewGunOffer, AGunAlreadyOwnedIsNeverPaidForTwice) {
    host->videoReady = true;
    GetNewGunUIManager& o = Offer(5);
    o.VoideGetGun();
    const game::VideoOutcomeCallback outcome = host->videoOutcome;
    host->DeliverVideoOutcome(true);
    EXPECT_EQ(Data().WeaponNum(), 5);
    if (outcome) outcome(true);  // the host tells the end again
    EXPECT_EQ(Data().WeaponNum(), 5);
    ui().HideGetSkinView();

    WonUpTo(5);
    Data().SetUnlockGunIndex("GrenadeDefault", 1);
    Data().SetWeaponNum(5);
    GetNewGunUIManager& again = Reopen();
    EXPECT_TRUE(again.canGetReward);
    EXPECT_FALSE(again.noThank->activeSelf());
    EXPECT_EQ(again.getGun->sprite, "UI/ButtonGet");
    host->calls.clear();
    again.VoideGetGun();
    EXPECT_EQ(Videos(), 0u);
    EXPECT_EQ(Data().WeaponNum(), 5);
    EXPECT_FALSE(Shown(ui().GetNewGunUI));
}

// A level count with no gun (a damaged save) offers nothing and goes on by itself, never
// reading the picture tables with it.
TEST_F(NewGunOffer, ALevelCountWithNoGunGoesOnByItself) {
    for (int L : {0, 6, -3, 1000}) {
        SCOPED_TRACE(L);
        EXPECT_FALSE(GetNewGunUIManager::OfferedGunAt(L).has_value());
        game::GameManager::instance->returnState = game::ReturnState::ReturnStart;
        GetNewGunUIManager& o = Offer(L);
        const std::string shown = o.gunIcon->sprite;
        EXPECT_TRUE(RunUntil([&] { return !Shown(ui().GetNewGunUI); }, 0.2f));
        EXPECT_EQ(o.gunIcon->sprite, shown);
        EXPECT_TRUE(BackToTheStart());
        ui().HideSkipAnimationView();
    }
}

}  // namespace
