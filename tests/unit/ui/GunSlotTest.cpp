// The gun slots of the game screen in the main scene: magazine count and bar, reloads counted
// per slot (also in the background), taking a gun into hand, and the long press reload by hand.
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/player/MoveController.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/GunItem.h"
#include "game/ui/GunItemButton.h"
#include "game/ui/UIManager.h"
#include "tests/unit/level/MainSceneFixture.h"

namespace {

using game::GameData;
using game::GunItem;

// Drives the slots of the opened game screen directly and checks what each shows, counts and
// passes on to the character. Setup saves a pistol in slot 0, a rifle in slot 1, nothing in slots
// 2 and 3, and puts the pistol in hand. The tests then call slot methods or the button's pointer
// handlers, let game time run, and read the results back. A slot's own count and the character's
// bulletNum are separate values, so tests that need them to agree set both.
class GunSlots : public testing_support::MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        GameData& data = GameData::GetInstance();
        // The saved guns are written before the screen opens, because a showing reads them into
        // the slots and marks the one in hand.
        data.SetUseGunIndex("PistolDefault", 0);
        data.SetUseGunIndex("AssaultRifleDefault", 1);
        data.SetUseGunIndex("", 2);
        data.SetUseGunIndex("", 3);
        data.SetUseGunName("PistolDefault");
        game::UIManager::GetInstance().OpenGameView();
        Frames(1);
        InitAll();
    }
    // The names repeat what SetUp saved, in slot order. Calling this again later restarts the
    // slots as a new showing would, without reopening the screen.
    void InitAll() {
        const char* names[] = {"PistolDefault", "AssaultRifleDefault", "", ""};
        for (int i = 0; i < 4; ++i) Slot(i).Init(names[i]);
    }
    engine::GameObject& SlotObject(int i) {
        engine::GameObject* group = game::GameUIManager::instance->GunGroup.get();
        EXPECT_NE(group, nullptr);
        return *group->child(static_cast<size_t>(i));
    }
    GunItem& Slot(int i) { return *SlotObject(i).GetComponent<GunItem>(); }
    game::MoveController& Player() { return *game::GameManager::PlayerController(); }
    // Game time of `seconds`, in physics steps.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Reads the size in canvas units, so the expected bar widths don't depend on the window's
    // scale.
    static glm::vec2 Size(const engine::ComponentRef<engine::RectTransform>& r) { return r->sizeDelta; }
    // Calls the button's handler directly, without hit testing. It just starts the hold; game time
    // has to run before a long press can complete.
    void Press(int i) { SlotObject(i).Find("Button")->GetComponent<game::GunItemButton>()->OnPointerDown({}); }
    void Release(int i) { SlotObject(i).Find("Button")->GetComponent<game::GunItemButton>()->OnPointerUp({}); }
};

TEST_F(GunSlots, InitShowsAFullMagazineOrAnEmptySlot) {
    GunItem& pistol = Slot(0);
    EXPECT_EQ(pistol.gunBullet->text, "10/10");
    EXPECT_EQ(Size(pistol.gunBulletUsePro), glm::vec2(124, 34));
    EXPECT_EQ(pistol.gunIcon->sprite, "Guns/Icon/PistolDefault");
    EXPECT_FALSE(pistol.gunLock->activeSelf());
    EXPECT_FALSE(pistol.HasGunMsg());

    GunItem& empty = Slot(2);
    EXPECT_TRUE(empty.HasGunMsg());
    EXPECT_TRUE(empty.gunLock->activeSelf());
    EXPECT_EQ(empty.gunIcon->sprite, "Guns/Icon/Empty");
    EXPECT_FALSE(empty.gunBullet->gameObject().activeSelf());
    EXPECT_EQ(Size(empty.gunBulletUsePro), glm::vec2(0, 34));
    EXPECT_FALSE(empty.cartridgeMask->activeSelf());

    pistol.Init("");  // a slot emptied since: the old gun is gone, a press does nothing
    EXPECT_EQ(pistol.GetGunName(), "");
    Press(0);
    EXPECT_FALSE(pistol.press);
}

TEST_F(GunSlots, MagazineBarIsRoundedDownShareOf124) {
    struct Case { int left, size; const char* text; float width; };
    // The width is left / size * 124, cut to a whole number: 7 of 30 gives 28.9 and so 28, 1 of 3
    // gives 41.3 and so 41. A magazine size of 0 must give an empty bar rather than a division by
    // zero.
    const Case cases[] = {{7, 30, "7/30", 28}, {30, 30, "30/30", 124}, {0, 30, "0/30", 0}, {1, 3, "1/3", 41}, {0, 0, "0/0", 0}};
    GunItem& slot = Slot(1);
    for (const Case& c : cases) {
        slot.gun.BulletNum = c.size;
        slot.ChangeUseMsg(c.left, false);
        EXPECT_EQ(slot.gunBullet->text, c.text);
        EXPECT_EQ(Size(slot.gunBulletUsePro), glm::vec2(c.width, 34)) << c.text;
        EXPECT_EQ(slot.GetGunBullet(), c.left);
        // Even with 0 bullets left, a message without the reload flag starts no reload.
        EXPECT_FALSE(slot.ReturnReload());
    }
}

TEST_F(GunSlots, ReloadCountsDownInTenthsAndFillsTheCircle) {
    // Keeps the gun in hand in step with slot 0, which gets the SMG next. The end of a reload
    // refills the character for the gun in hand, while a gun put aside leaves its count alone.
    GameData::GetInstance().SetUseGunName("SMGDefault");  // its table reload time is 1.5 s
    GunItem& slot = Slot(0);
    slot.Init("SMGDefault");
    ASSERT_DOUBLE_EQ(slot.gun.Cooling, 1.5);
    slot.ChangeUseMsg(0, true);
    EXPECT_TRUE(slot.ReturnReload());
    EXPECT_TRUE(slot.cartridgeMask->activeSelf());
    EXPECT_EQ(slot.cutTime->text, "1.5");
    EXPECT_FLOAT_EQ(slot.cartridge->fillAmount, 0.0f);

    Run(0.5f);
    // Half a second of 1.5 has passed, so 1.0 is left and the circle is 0.5 / 1.5, a third, full.
    // The tolerances absorb the stepping in frames.
    EXPECT_NEAR(slot.CollingTime(), 1.0, 0.03);
    EXPECT_EQ(slot.cutTime->text, "1.0");
    EXPECT_NEAR(slot.cartridge->fillAmount, 1.0f / 3.0f, 0.02f);
    // Emptied here so that the 40 checked below can come just from the reload's end.
    Player().bulletNum = 0;

    // Brings the total to 1.6 s, just past the 1.5 s reload. The countdown then stands at its full
    // 1.5 again, ready for the next one.
    Run(1.1f);
    EXPECT_FALSE(slot.ReturnReload());
    EXPECT_FALSE(slot.cartridgeMask->activeSelf());
    EXPECT_EQ(slot.gunBullet->text, "40/40");
    EXPECT_DOUBLE_EQ(slot.CollingTime(), 1.5);
    EXPECT_EQ(Player().bulletNum, 40) << "the gun in hand's reload ends for the character too";
    EXPECT_FALSE(Player().changeBullet);
}

TEST_F(GunSlots, SwitchingKeepsEachSlotsCountAndTheNewSlotLooksInHand) {
    Player().bulletNum = 4;
    Slot(0).ChangeUseMsg(4, false);
    Slot(1).ChangeUseMsg(15, false);

    // Taking the rifle into hand gives the character the slot's remembered 15 bullets along with
    // the gun, whose magazine holds 30.
    Slot(1).SetUse(1);
    EXPECT_EQ(GameData::GetInstance().UseGunName(), "AssaultRifleDefault");
    EXPECT_EQ(game::GameUIManager::instance->gunUseItemIndex, 1);
    EXPECT_EQ(Player().bulletNum, 15);
    EXPECT_EQ(Player().gun.BulletNum, 30);
    EXPECT_EQ(Slot(1).gunBg->sprite, "UI/SlotBgInHand");
    EXPECT_EQ(SlotObject(1).transform().localScale(), glm::vec3(1.1f, 1.1f, 1));
    EXPECT_EQ(SlotObject(1).GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(0, 44));

    Slot(0).SetUse(0);
    EXPECT_EQ(Player().bulletNum, 4) << "back to the half-empty pistol, not a full magazine";
    EXPECT_EQ(GameData::GetInstance().UseGunName(), "PistolDefault");
}

TEST_F(GunSlots, EmptyReloadingOrInHandSlotsAreNotTakenIntoHand) {
    Slot(2).SetUse(2);
    EXPECT_EQ(GameData::GetInstance().UseGunName(), "PistolDefault");

    // Three of ten, so that a refill by the next call would show.
    Slot(0).ChangeUseMsg(3, false);
    Player().bulletNum = 3;
    Slot(0).SetUse(0);  // already in hand: no refill, no switch
    EXPECT_EQ(Player().bulletNum, 3);

    Slot(1).ChangeUseMsg(0, true);
    Slot(1).SetUse(1);
    EXPECT_EQ(GameData::GetInstance().UseGunName(), "PistolDefault");
    // the put-aside rifle finishes reloading in the background, without touching the character
    Run(static_cast<float>(Slot(1).gun.Cooling) + 0.1f);
    EXPECT_FALSE(Slot(1).ReturnReload());
    EXPECT_EQ(Slot(1).gunBullet->text, "30/30");
    EXPECT_EQ(Player().bulletNum, 3);
    // The same call was refused while the rifle was reloading; now that its magazine is full it
    // succeeds.
    Slot(1).SetUse(1);
    EXPECT_EQ(GameData::GetInstance().UseGunName(), "AssaultRifleDefault");
}

TEST_F(GunSlots, HoldingTheSlotInHandForASecondReloadsByHand) {
    GunItem& slot = Slot(0);
    // The hold needs a partly used magazine, as a full one ignores the press.
    slot.ChangeUseMsg(6, false);
    Player().bulletNum = 6;
    Press(0);
    EXPECT_TRUE(slot.press);
    EXPECT_TRUE(slot.PressBarParent()->activeSelf());
    Run(0.5f);
    // About 94 units in half a second is 188 a second, so the tolerance of 4 covers roughly 0.02 s
    // of holding.
    EXPECT_NEAR(Size(slot.playerCartridge).x, 94.0f, 4.0f);
    EXPECT_EQ(Size(slot.playerCartridge).y, 36.0f);
    // The hold now totals 1.05 s, past the one second it takes.
    Run(0.55f);
    EXPECT_FALSE(slot.press);
    EXPECT_FALSE(slot.PressBarParent()->activeSelf());
    // A reload by hand gives up the 6 bullets left: the count drops to 0 at once and the reload
    // starts from there.
    EXPECT_EQ(slot.GetGunBullet(), 0);
    EXPECT_TRUE(slot.ReturnReload());
    EXPECT_EQ(slot.gunBullet->text, "0/10");
    EXPECT_TRUE(Player().changeBullet);
    EXPECT_EQ(GameData::GetInstance().UseGunName(), "PistolDefault") << "a reload by hand never switches guns";
}

TEST_F(GunSlots, LongPressIsIgnoredOnAFullMagazineOrAnotherSlotAndReleasingEarlyKeepsTheMagazine) {
    Press(0);  // full magazine
    EXPECT_FALSE(Slot(0).press);
    Slot(1).ChangeUseMsg(5, false);
    Press(1);  // not in hand
    EXPECT_FALSE(Slot(1).press);

    Slot(0).ChangeUseMsg(6, false);
    Press(0);
    Run(0.6f);
    Release(0);
    EXPECT_FALSE(Slot(0).press);
    EXPECT_FALSE(Slot(0).PressBarParent()->activeSelf());
    // Together with the 0.6 s before the release this makes 1.2 s, so a hold that kept counting
    // after the release would have emptied the magazine by now.
    Run(0.6f);
    EXPECT_EQ(Slot(0).GetGunBullet(), 6);
    EXPECT_FALSE(Slot(0).ReturnReload());
}

TEST_F(GunSlots, ANewShowingRefillsEverySlotAndEndsEveryReload) {
    Slot(0).ChangeUseMsg(0, true);
    Slot(1).ChangeUseMsg(0, true);
    // Puts the character in the middle of a reload as well, so that Init has to end it there and
    // not just in the slots.
    Player().bulletNum = 0;
    Player().PlayerChangeBullet();
    InitAll();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(Slot(i).ReturnReload());
        EXPECT_FALSE(Slot(i).cartridgeMask->activeSelf());
        EXPECT_EQ(Slot(i).GetGunBullet(), Slot(i).gun.BulletNum);
    }
    // Ten is the pistol's full magazine, the gun in hand.
    EXPECT_EQ(Player().bulletNum, 10);
    EXPECT_FALSE(Player().changeBullet);
}

TEST_F(GunSlots, ANewlyWonGunPlaysItsUnlockOnce) {
    GameData::GetInstance().SetHasNewGunLock("AssaultRifleDefault");
    Slot(1).Init("AssaultRifleDefault");
    auto* animator = Slot(1).gunIcon->gameObject().GetComponent<engine::Animator>();
    Frames(1);
    EXPECT_TRUE(animator->IsInState("GunLock"));
    // Init uses up the saved name as it starts the unlock, which is what keeps the clip from
    // playing a second time.
    EXPECT_EQ(GameData::GetInstance().HasNewGunLock(), "");
    Run(1.5f);
    EXPECT_FALSE(Slot(1).gunLock->activeSelf()) << "the unlock clip takes the lock sign away";
    EXPECT_TRUE(animator->IsInState("Idle")) << "and lets it go when it ends";
    Slot(1).Init("");
    Frames(2);
    EXPECT_TRUE(Slot(1).gunLock->activeSelf()) << "an emptied slot shows its lock again";

    // Starts from Idle, so that a GunLock state after the second Init could come from nothing but
    // that call.
    animator->Play("Idle");
    Slot(1).Init("AssaultRifleDefault");
    Frames(1);
    EXPECT_FALSE(animator->IsInState("GunLock"));
}

}  // namespace
