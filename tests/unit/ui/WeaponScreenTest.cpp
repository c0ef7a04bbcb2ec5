// The weapons screen: the cards listed by level count and what each says, the slot tabs,
// equipping and swapping guns between slots (slot 0 the gun in hand), the video unlock of a
// listed gun, the preview, a damaged save and the screen's reports.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "unit/ui/WeaponFixture.h"

namespace {

using game::WeaponItem;
using game::WeaponUIManager;
using ui_test::kGuns;

// Each test writes a save with Save, then calls Open, because the cards, tabs and signs it checks
// are expected to match the save as it stood at opening. It then works the screen through
// SetWeaponIndex and ChangeUseGun, or through pointer taps, and compares the cards, the saved
// slots, the preview model and the soldier. The save store counts commits, so a test can tell one
// combined save from two, and the scripted host records reports and advertising calls. Slots and
// cards are numbered separately: a slot is 0 to 3, a card's kind is its index in kGuns.
class WeaponScreen : public ui_test::WeaponFixture {};

// The list holds the smaller of level count + 1 and six cards: level count 3 gives kinds 0 to 3,
// and 40 gives no more than 5 does.
TEST_F(WeaponScreen, TheListGrowsWithTheLevelCountAndTheGunInHandIsSelected) {
    struct Case {
        int levelNum;
        std::vector<int> listed;
    };
    const Case cases[] = {
        {0, {0}}, {1, {0, 1}}, {3, {0, 1, 2, 3}}, {5, {0, 1, 2, 3, 4, 5}}, {40, {0, 1, 2, 3, 4, 5}},
    };
    // The same world serves all the rows, so each pass depends on Open rebuilding the list,
    // including from a longer one to a shorter one if rows are reordered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNum);
        Save(c.levelNum, {"PistolDefault"}, {"PistolDefault"}, 1);
        WeaponUIManager& screen = Open();
        EXPECT_EQ(Listed(), c.listed);
        for (int kind : c.listed) EXPECT_EQ(Card(kind).gunName, kGuns[static_cast<size_t>(kind)]);
        WeaponItem& pistol = Card(0);
        // gunMsgImg holds the card backgrounds by state: 0 plain, 1 selected, 2 locked.
        EXPECT_EQ(pistol.gunMsgBg->sprite, ui().gunMsgImg[1]) << "selected";
        EXPECT_TRUE(Shown(pistol.btnLevelUp));
        EXPECT_TRUE(Shown(pistol.useIng));
        EXPECT_EQ(pistol.useIndex, 0);
        // The label on an equipped card is a picture chosen by slot number, not by gun kind.
        EXPECT_EQ(pistol.useIng->Find("Text")->GetComponent<engine::Image>()->sprite, screen.weaponEquipMsgImgs[0]);
        EXPECT_EQ(screen.GetBeforeGun(), "PistolDefault");
        EXPECT_EQ(screen.weaponIndex, 0);
        // Tab 0 selected, the others locked while only one gun is owned.
        EXPECT_EQ(screen.weaponIndexBtn[0]->sprite, screen.weaponIndexImgs[1]);
        // weaponNumberImgs holds the plain digits for tab k at k, the selected ones at 4 + k, and
        // one picture for a locked tab at 8.
        EXPECT_EQ(screen.weaponIndexBtn[0]->gameObject().Find("Num")->GetComponent<engine::Image>()->sprite,
                  screen.weaponNumberImgs[4]);
        // Tabs unlock by the saved WeaponNum, which is 1 here, so tabs 1 to 3 are locked and share
        // picture 8.
        for (int k = 1; k < 4; ++k) {
            EXPECT_EQ(screen.weaponIndexBtn[static_cast<size_t>(k)]->sprite, screen.weaponIndexImgs[0]);
            EXPECT_EQ(screen.weaponIndexBtn[static_cast<size_t>(k)]->gameObject().Find("Num")->GetComponent<engine::Image>()->sprite,
                      screen.weaponNumberImgs[8]);
        }
    }
}

TEST_F(WeaponScreen, ACardShowsItsGunsFiguresPictureAndSpecialFigure) {
    // Save does not set upgrade levels, so they can be written before it and still hold when the
    // screen opens.
    Data().SetGunLevelNum("SniperRifleDefault", 7);
    Data().SetGunLevelBreakNum("SniperRifleDefault", 1);
    Save(5, {"PistolDefault", "AssaultRifleDefault", "SniperRifleDefault"}, {"PistolDefault"}, 1);
    WeaponUIManager& screen = Open();
    struct Case {
        int kind;
        const char* special;
        int icon;
        bool locked;
    };
    // Fire rate 100 x (1 - ShootSpeed) in the shortest form: 0.4 shows 60, not 60.00000000000001.
    const Case cases[] = {
        {0, "60", 0, false}, {1, "80", 0, false},        {2, "90", 0, true},
        {3, "1.0秒", 1, false}, {4, "5  颗/发", 2, true}, {5, "5", 3, true},  // grenade: Scope 10 / 2
    };
    for (const Case& c : cases) {
        const std::string& gun = kGuns[static_cast<size_t>(c.kind)];
        SCOPED_TRACE(gun);
        WeaponItem& card = Card(c.kind);
        const game::Shoot& row = game::GameManager::GetInstance().allGunData.at(gun);
        // The expected attack takes the gun's saved levels into account, so the sniper rifle's
        // figure differs from the Atk in its data row.
        EXPECT_EQ(TextOf(card.gunAtk), std::to_string(Data().GunAttack(gun, row.Atk)));
        EXPECT_EQ(TextOf(card.gunBulletNum), std::to_string(row.BulletNum));
        EXPECT_EQ(TextOf(card.gunSpecialPro), c.special);
        EXPECT_EQ(card.gunSpecialIcon->sprite, screen.weaponSpecialProImgs[static_cast<size_t>(c.icon)]);
        EXPECT_EQ(card.gunIcon->sprite, ui().gunImg[static_cast<size_t>(c.kind)]);
        // The padlock follows ownership and not the list: at level count 5 all six guns are
        // listed, but only kinds 0, 1 and 3 are owned.
        EXPECT_EQ(Shown(card.unlockWeapon), c.locked);
        // The pistol is left out because it is the selected card and has background 1, which this
        // choice between 2 and 0 does not cover.
        if (c.kind != 0) {
            EXPECT_EQ(card.gunMsgBg->sprite, ui().gunMsgImg[c.locked ? 2 : 0]);
        }
        // The upgrade button belongs to the selected card, so no card but the pistol's may show
        // it.
        EXPECT_FALSE(Shown(card.btnLevelUp) && c.kind != 0);
    }
    // The upgraded sniper rifle: 7 upgrades and one break-through, one star.
    EXPECT_EQ(TextOf(Card(3).gunAtk), std::to_string(Data().GunAttack(220, 7, 1)));
    engine::GameObject* stars = Card(3).star.get();
    // Stars fill from the left, one per break-through: with one, child 0 is on and the rest are
    // off.
    for (size_t i = 0; i < stars->childCount(); ++i) EXPECT_EQ(stars->child(i)->activeSelf(), i < 1) << i;
}

// Starts with four guns owned and slot k holding the gun of kind k, so a slot number and a card
// number agree until a test moves something. The screen is already open with slot 0 selected.
class WeaponSlots : public ui_test::WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        // A failed ASSERT in the setup only leaves the function it is in, so without this check
        // Save and Open would run on a world that was not built.
        if (HasFatalFailure()) return;
        Save(3, {"PistolDefault", "AssaultRifleDefault", "SMGDefault", "SniperRifleDefault"},
             {"PistolDefault", "AssaultRifleDefault", "SMGDefault", "SniperRifleDefault"}, 4);
        Open();
    }
};

TEST_F(WeaponSlots, ATabSelectsItsSlotsCardAndATapOnAGunInAnotherSlotSwapsThem) {
    WeaponUIManager& screen = weapons();
    // The click count runs on from whatever was played before, so sounds are checked as a
    // difference from this reading.
    const int clicks = Clicks();
    // Changing tab moves three things together: the tab pictures, the selected card and the gun on
    // the preview. The checks below cover the newly selected one and the one let go.
    screen.SetWeaponIndex(2);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(screen.weaponIndex, 2);
    EXPECT_EQ(screen.weaponIndexBtn[2]->sprite, screen.weaponIndexImgs[1]);
    EXPECT_EQ(screen.weaponIndexBtn[2]->gameObject().Find("Num")->GetComponent<engine::Image>()->sprite,
              screen.weaponNumberImgs[6]);
    EXPECT_EQ(screen.weaponIndexBtn[0]->sprite, screen.weaponIndexImgs[0]);
    EXPECT_EQ(screen.weaponIndexBtn[0]->gameObject().Find("Num")->GetComponent<engine::Image>()->sprite,
              screen.weaponNumberImgs[0]);
    EXPECT_EQ(Card(2).gunMsgBg->sprite, ui().gunMsgImg[1]) << "the SMG card, in slot 2";
    EXPECT_EQ(Card(0).gunMsgBg->sprite, ui().gunMsgImg[0]) << "the pistol card let go";
    EXPECT_EQ(screen.GetBeforeGun(), "SMGDefault");
    EXPECT_EQ(PreviewGuns(), (std::vector<std::string>{"SMGDefault"}));

    // Read after the tab change, so that only the swap is counted.
    const size_t commits = store->commits();
    // The tapped gun goes to the selected slot 2, and the SMG that was there goes to slot 3, where
    // the tapped gun came from. No gun is lost or held twice.
    Card(3).ChangeUseGun();  // the sniper rifle, in slot 3
    EXPECT_EQ(Slots(), (std::vector<std::string>{"PistolDefault", "AssaultRifleDefault", "SniperRifleDefault",
                                                 "SMGDefault"}));
    EXPECT_EQ(store->commits(), commits + 1) << "both slots in one save";
    // The cards keep their own slot index, which has to change with the saved slots on both sides
    // of the swap.
    EXPECT_EQ(Card(3).useIndex, 2);
    EXPECT_EQ(Card(2).useIndex, 3);
    EXPECT_TRUE(Shown(Card(2).useIng));
    EXPECT_EQ(Card(2).useIng->Find("Text")->GetComponent<engine::Image>()->sprite, screen.weaponEquipMsgImgs[3]);
    EXPECT_EQ(Card(3).gunMsgBg->sprite, ui().gunMsgImg[1]);
    EXPECT_EQ(Card(2).gunMsgBg->sprite, ui().gunMsgImg[0]);
    EXPECT_EQ(Data().UseGunName(), "PistolDefault") << "slot 0 untouched";

    // Tapping the selected card again changes nothing.
    const size_t after = store->commits();
    Card(3).ChangeUseGun();
    EXPECT_EQ(store->commits(), after);
    EXPECT_EQ(Slots()[2], "SniperRifleDefault");
}

TEST_F(WeaponSlots, ATabAtOrAboveTheGunsOwnedDoesNothingAndMakesNoSound) {
    // SetUp opened the screen with four slots unlocked, so it is opened again for the tabs to take
    // the lower number. Slots 2 and 3 still name guns in the save; WeaponNum alone locks them.
    Data().SetWeaponNum(2);
    WeaponUIManager& screen = Open();
    const int clicks = Clicks();
    // Tabs 2 and 3 are refused because they are not below WeaponNum 2. Tab 0 is valid but already
    // selected, so it too stays silent.
    for (int tab : {2, 3, 0}) {
        screen.SetWeaponIndex(tab);
        EXPECT_EQ(screen.weaponIndex, 0) << tab;
    }
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_EQ(screen.weaponIndexBtn[2]->gameObject().Find("Num")->GetComponent<engine::Image>()->sprite,
              screen.weaponNumberImgs[8]);
    EXPECT_EQ(screen.weaponIndexBtn[1]->gameObject().Find("Num")->GetComponent<engine::Image>()->sprite,
              screen.weaponNumberImgs[1]);
}

TEST_F(WeaponSlots, AGunChosenForSlotZeroIsInHandAtOnceAndTheOldOneTakesItsFormerSlot) {
    // One round left makes the refill visible: the count must go from 1 to the new gun's 30.
    Soldier().bulletNum = 1;
    // Slot 0 and the saved name of the gun in hand must change together, and the soldier must take
    // the new gun without waiting for the screen to close.
    Card(1).ChangeUseGun();  // the assault rifle, from slot 1 into slot 0
    EXPECT_EQ(Data().UseGunName(), "AssaultRifleDefault");
    EXPECT_EQ(Slots(), (std::vector<std::string>{"AssaultRifleDefault", "PistolDefault", "SMGDefault",
                                                 "SniperRifleDefault"}));
    EXPECT_EQ(Soldier().gun.BulletNum, 30);
    EXPECT_EQ(Soldier().bulletNum, 30) << "a full magazine of the new gun";
    // The assault rifle has no upgrades in this save, so its attack is the plain figure from the
    // data row.
    EXPECT_EQ(Soldier().gunAtk, Atk("AssaultRifleDefault"));
    EXPECT_EQ(PreviewGuns(), (std::vector<std::string>{"AssaultRifleDefault"}));
    EXPECT_EQ(weapons().weaponNameImg->sprite, ui().gunNameImg[1]);
}

TEST_F(WeaponSlots, AGunInNoSlotTakesTheSelectedSlotAndTheOldGunLeavesIt) {
    // Two conditions are needed for the tap to equip: the gun is owned, and level count 4 puts
    // kind 4 on the list. Without the second, Card(4) would find no card.
    Data().SetUnlockGunIndex("HuntingRifleDefault", 1);
    Data().SetLevelNum(4);
    Open();
    weapons().SetWeaponIndex(1);
    // The hunting rifle has no slot to give back, so this is a replacement and not a swap: the
    // assault rifle is left in no slot and its index becomes -1.
    Card(4).ChangeUseGun();
    EXPECT_EQ(Slots(), (std::vector<std::string>{"PistolDefault", "HuntingRifleDefault", "SMGDefault",
                                                 "SniperRifleDefault"}));
    EXPECT_FALSE(Card(1).HasEquip());
    EXPECT_FALSE(Shown(Card(1).useIng));
    EXPECT_EQ(Card(1).GetEquipIndex(), -1);
    EXPECT_EQ(Card(4).GetEquipIndex(), 1);
    // Reopened, the cards say the same.
    Open();
    EXPECT_EQ(Card(4).GetEquipIndex(), 1);
    EXPECT_FALSE(Card(1).HasEquip());
}

// A listed gun still locked is won by its video before it can sit in a slot: the tap on its
// card asks for the video (the Part's tap equipped it at once).
TEST_F(WeaponSlots, ALockedGunsTapAsksForItsVideoAndOnlyAWatchedOneEquipsIt) {
    enum class Video { None, Failed, Watched };
    for (Video video : {Video::None, Video::Failed, Video::Watched}) {
        SCOPED_TRACE(static_cast<int>(video));
        // Each pass writes the whole save again, which locks the hunting rifle after any pass that
        // unlocked it.
        Save(4, {"PistolDefault", "AssaultRifleDefault"}, {"PistolDefault", "AssaultRifleDefault"}, 2);
        host->videoReady = video != Video::None;
        host->reports.clear();
        WeaponUIManager& screen = Open();
        // With slot 1 selected, the unlocked gun must land there and the gun in hand is not
        // involved.
        screen.SetWeaponIndex(1);
        const size_t shows = std::count(host->calls.begin(), host->calls.end(), "ShowVideo");
        Card(4).ChangeUseGun();  // the hunting rifle, listed and locked
        // The closing quote in the search text ends the key, so the later report whose key goes on
        // with "_complete" cannot match.
        EXPECT_EQ(Report("weaponui_getweapon_video\""),
                  R"({"eventName":"btnclick","data":{"weaponui_getweapon_video":"HuntingRifleDefault"}})");
        EXPECT_EQ(Slots()[1], "AssaultRifleDefault") << "nothing equipped by the tap";
        // With no video ready the tap ends in a message: no show is requested and no outcome will
        // arrive, so the pass stops here.
        if (video == Video::None) {
            EXPECT_EQ(Tip(), "暂无广告！");
            EXPECT_EQ(static_cast<size_t>(std::count(host->calls.begin(), host->calls.end(), "ShowVideo")), shows);
            EXPECT_EQ(Data().GetUnlockGunIndex("HuntingRifleDefault"), 0);
            continue;
        }
        EXPECT_EQ(static_cast<size_t>(std::count(host->calls.begin(), host->calls.end(), "ShowVideo")), shows + 1);
        // Taken after the tap and before the outcome, so the difference is what the finished video
        // alone writes.
        const size_t commits = store->commits();
        // The outcome arrives later than the tap, as a separate call. Until then the gun stays
        // locked and the slot keeps its old gun.
        host->DeliverVideoOutcome(video == Video::Watched);
        if (video == Video::Failed) {
            EXPECT_EQ(Data().GetUnlockGunIndex("HuntingRifleDefault"), 0);
            // Report gives an empty string when no report matches, so this checks that a failed
            // video sends no completion report.
            EXPECT_EQ(Report("weaponui_getweapon_video_complete"), "");
            EXPECT_TRUE(Shown(Card(4).unlockWeapon));
            continue;
        }
        EXPECT_EQ(store->commits(), commits + 1) << "the unlock and its slot in one save";
        EXPECT_EQ(Data().GetUnlockGunIndex("HuntingRifleDefault"), 1);
        EXPECT_EQ(Slots()[1], "HuntingRifleDefault");
        EXPECT_EQ(Data().WeaponNum(), 2) << "a video unlock owns no new slot";
        EXPECT_FALSE(Shown(Card(4).unlockWeapon));
        EXPECT_EQ(Card(4).GetEquipIndex(), 1);
        EXPECT_EQ(Report("weaponui_getweapon_video_complete"),
                  R"({"eventName":"btnclick","data":{"weaponui_getweapon_video_complete":"HuntingRifleDefault"}})");
    }
}

// An upgrade from level L costs 100 x L + 100 money, and break-through number B + 1 costs 200 x B
// + 200 diamonds. At L 12 that is 1300 money, so 1300 lights the sign and 1299 does not. At L 5, B
// 0 it is 200 diamonds, and no amount of money helps.
TEST_F(WeaponScreen, TheCanUpgradeSignShowsOnlyWhenTheNextStepCanBePaidInItsOwnCurrency) {
    struct Case {
        int level, breaks, money, diamonds;
        bool sign;
    };
    const Case cases[] = {
        {0, 0, 100, 0, true},     {0, 0, 99, 5000, false},   // an upgrade costs money
        {4, 0, 500, 0, true},     {5, 0, 100000, 199, false},  // a break-through is due: diamonds
        {5, 0, 0, 200, true},     {12, 2, 1300, 0, true},   {12, 2, 1299, 0, false},
        {30, 5, 100000, 100000, false},                      // the maximum: nothing to buy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "L " << c.level << " B " << c.breaks << " money " << c.money
                                          << " diamonds " << c.diamonds);
        Save(0, {"PistolDefault"}, {"PistolDefault"}, 1);
        Data().SetGunLevelNum("PistolDefault", c.level);
        Data().SetGunLevelBreakNum("PistolDefault", c.breaks);
        Data().SetMoney(c.money);
        Data().SetDiamond(c.diamonds);
        Open();
        EXPECT_EQ(Shown(Card(0).canLevelUp), c.sign);
    }
}

TEST_F(WeaponScreen, ADamagedSavesSlotsAndGunInHandAreSkipped) {
    // Slot 0 names an unknown gun, slot 1 is empty, and slot 3 names a gun that is not in kGuns.
    // Only slot 2 holds a usable one.
    Save(2, {"PistolDefault", "AssaultRifleDefault"}, {"Bogus", "", "PistolDefault", "MiniGunDefault"}, 4);
    WeaponUIManager& screen = Open();
    EXPECT_EQ(Listed(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Card(0).GetEquipIndex(), 2);
    EXPECT_FALSE(Card(1).HasEquip());
    // Slot 0 is the selected slot and its name matches no card, so no card may have the selected
    // background.
    for (int kind : {0, 1, 2}) EXPECT_EQ(Card(kind).gunMsgBg->sprite == ui().gunMsgImg[1], false) << kind;
    // A tap puts a real gun into slot 0 in place of the unknown name.
    Card(1).ChangeUseGun();
    EXPECT_EQ(Slots()[0], "AssaultRifleDefault");
    EXPECT_EQ(Data().UseGunName(), "AssaultRifleDefault");
    EXPECT_EQ(screen.GetBeforeGun(), "AssaultRifleDefault");
}

TEST_F(WeaponScreen, ThePreviewHoldsTheGunWhileOpenAndTheSoldierComesBackOnClosing) {
    Save(2, {"PistolDefault", "SMGDefault"}, {"SMGDefault", "PistolDefault"}, 2);
    engine::GameObject* model = world->Find("UIShowModel");
    // Lists which of the model's first 40 children are switched on. These are the soldier's skins,
    // apart from the gun holder.
    auto skinsShown = [&] {
        std::vector<int> shown;
        for (int i = 0; i < 40; ++i)
            if (model->child(static_cast<size_t>(i))->activeSelf()) shown.push_back(i);
        return shown;
    };
    const std::vector<int> worn = skinsShown();
    // Two visible skins are required first. With an empty list, the comparison after closing would
    // pass even if the soldier never came back.
    ASSERT_EQ(worn.size(), 2u);
    WeaponUIManager& screen = Open();
    EXPECT_EQ(PreviewGuns(), (std::vector<std::string>{"SMGDefault"}));
    EXPECT_EQ(screen.weaponNameImg->sprite, ui().gunNameImg[2]);
    EXPECT_TRUE(skinsShown().empty()) << "the gun alone on the preview";
    screen.SetWeaponIndex(1);
    EXPECT_EQ(PreviewGuns(), (std::vector<std::string>{"PistolDefault"}));
    screen.Return();
    EXPECT_EQ(skinsShown(), worn);
    EXPECT_TRUE(PreviewGuns().empty()) << "the soldier alone, as the skins screen shows him";
    // Tab 1 was selected when the screen closed, but opening starts at slot 0 again, so the SMG is
    // back on the preview.
    Open();
    EXPECT_EQ(PreviewGuns(), (std::vector<std::string>{"SMGDefault"})) << "the gun in hand again";
}

TEST_F(WeaponScreen, OpeningIsReportedAndHidesBannersAndReturningShowsTheBottomBanner) {
    Save(0, {"PistolDefault"}, {"PistolDefault"}, 1);
    // Clearing both logs after Save leaves only what the opening and the return add, so the exact
    // counts below hold.
    host->reports.clear();
    host->calls.clear();
    Open();
    // The quotes around the key keep out longer keys that merely begin with weaponui.
    EXPECT_EQ(Report("\"weaponui\""), R"({"eventName":"uishow","data":{"weaponui":"1"}})");
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "HideBanner"), 1);
    const int clicks = Clicks();
    weapons().Return();
    EXPECT_FALSE(Shown(ui().WeaponUI));
    EXPECT_EQ(Clicks(), clicks + 1);
    // The calls are not cleared after Open, so the single banner also shows that the hide inside
    // Open asked for none.
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "ShowBanner(0)"), 1);
}

TEST_F(WeaponScreen, TheListSlidesToTheSelectedCardInAboutATenthOfASecond) {
    Save(5, {"PistolDefault", "SniperRifleDefault"}, {"SniperRifleDefault", "PistolDefault"}, 2);
    WeaponUIManager& screen = Open();
    // One frame in, the list must still be short of its target, which tells a slide from a jump.
    Frames(1);
    const float target = 2.0f / 4.0f;  // card 3 of six: (3 - 1) / (6 - 2)
    EXPECT_LT(screen.weaponScroll->normalizedPosition(), target);
    Frames(8);
    EXPECT_FLOAT_EQ(screen.weaponScroll->normalizedPosition(), target);
    // For card 0 the same formula gives (0 - 1) / 4 = -0.25, but the list must stop at 0, its
    // beginning.
    screen.SetWeaponIndex(1);  // the pistol, card 0
    Frames(8);
    EXPECT_FLOAT_EQ(screen.weaponScroll->normalizedPosition(), 0.0f);
}

// Through the pointer, as a player: the start screen's 武器 button, a tab, a card, the
// upgrade button and the return button.
class WeaponScreenByHand : public ui_test::WeaponFixture {
protected:
    // The path starts at the canvas. The rectangle is read at the moment of the tap, so a button
    // that has moved is still hit in its middle. Press and release each get a frame, because the
    // screen sees the pointer only when a frame runs. A missing button ends this helper but not
    // the test that called it.
    void Tap(const std::string& path) {
        engine::GameObject* button = world->Find("Canvas")->Find(path);
        ASSERT_NE(button, nullptr) << path;
        const engine::UiRect r = engine::ScreenRectOf(*button);
        world->input().pointerPosition = (r.min + r.max) * 0.5f;
        world->input().pointerHeld = true;
        Frames(1);
        world->input().pointerHeld = false;
        Frames(1);
    }
};

TEST_F(WeaponScreenByHand, TheButtonsOfTheScreenReachTheirOperations) {
    Save(2, {"PistolDefault", "AssaultRifleDefault", "SMGDefault"}, {"PistolDefault", "AssaultRifleDefault"}, 2);
    Data().SetMoney(1000);
    Frames(30);
    Tap("StartUI/WeaponBtn");
    // The later taps need the screen open, so the test stops here if it is not.
    ASSERT_TRUE(Shown(ui().WeaponUI));
    Tap("WeaponUI/Tabs/Tab1");
    EXPECT_EQ(weapons().weaponIndex, 1);
    // Ten frames are more than the list needs to finish sliding after the tab change, so the card
    // does not move between press and release.
    Frames(10);
    // This tap also makes the SMG the selected card, which is what brings up the upgrade button
    // tapped next.
    Tap("WeaponUI/WeaponScroll/Content/Card2");
    EXPECT_EQ(Slots()[1], "SMGDefault");
    Tap("WeaponUI/WeaponScroll/Content/Card2/BtnLevelUp");
    ASSERT_TRUE(Shown(weapons().GunLevelUp));
    Tap("WeaponUI/GunLevelUp/Panel/LevelUp");
    EXPECT_EQ(Data().GetGunLevelNum("SMGDefault"), 1);
    // The first upgrade costs 100 of the 1000.
    EXPECT_EQ(Data().Money(), 900);
    Tap("WeaponUI/GunLevelUp/Panel/CloseBtn");
    EXPECT_FALSE(Shown(weapons().GunLevelUp));
    Tap("WeaponUI/ReturnBtn");
    EXPECT_FALSE(Shown(ui().WeaponUI));
    EXPECT_TRUE(Shown(ui().StartUI));
}

}  // namespace

namespace {

// A slot left empty (slot 2 here) selects no card: the gun chosen for it moves there from its
// own slot, which is emptied, and no other gun loses its label; the gun in hand never leaves
// slot 0 this way.
TEST_F(WeaponScreen, AGunChosenForAnEmptySlotLeavesItsOwnSlotAndSlotZeroKeepsItsGun) {
    // WeaponNum is 4 although three guns are owned, which keeps the empty slot 2 and slot 3
    // selectable.
    Save(3, {"PistolDefault", "AssaultRifleDefault", "SMGDefault"}, {"PistolDefault", "AssaultRifleDefault", "", "SMGDefault"},
         4);
    WeaponUIManager& screen = Open();
    // Passing through tab 1 first makes the assault rifle the selected card. If tab 2 failed to
    // let it go, the rifle would lose its label in the next step.
    screen.SetWeaponIndex(1);
    screen.SetWeaponIndex(2);
    EXPECT_EQ(screen.GetBeforeGun(), "");
    Card(2).ChangeUseGun();  // the SMG, from slot 3
    EXPECT_EQ(Slots(), (std::vector<std::string>{"PistolDefault", "AssaultRifleDefault", "SMGDefault", ""}));
    EXPECT_EQ(Card(1).GetEquipIndex(), 1) << "the assault rifle keeps its label";
    EXPECT_TRUE(Shown(Card(1).useIng));
    EXPECT_EQ(Card(2).GetEquipIndex(), 2);
    screen.SetWeaponIndex(3);
    // The refusal keeps slot 0 filled: moving the pistol would leave the soldier with no gun in
    // hand, and there is no gun in slot 3 to swap back.
    Card(0).ChangeUseGun();  // the pistol in hand, into empty slot 3: refused
    EXPECT_EQ(Slots(), (std::vector<std::string>{"PistolDefault", "AssaultRifleDefault", "SMGDefault", ""}));
    EXPECT_EQ(Data().UseGunName(), "PistolDefault");
}

}  // namespace
