// The game screen and its gun slots: the slot in hand gets the magazine messages, and a reload
// of the gun in hand takes the next loaded gun into hand.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/GunItem.h"
#include "game/ui/UIManager.h"
#include "tests/unit/level/MainSceneFixture.h"

namespace {

using game::GameData;
using game::GameUIManager;

class GameScreenSlots : public testing_support::MainSceneFixture {
protected:
    void PrepareSave(engine::KeyValueStore& s) override {
        s.SetInt("NewGame", 1);
        s.SetInt("LevelNum", 5);
    }
    // Equips the four slots, puts `inHand` into hand and shows the game screen over a group of
    // four bare slots (the slots' own looks are not what these tests are about).
    GameUIManager& Open(const std::array<const char*, 4>& slots, const char* inHand) {
        engine::GameObject& screenObject = *game::UIManager::GetInstance().GameUI.get();
        engine::GameObject& group = world->CreateObject("TestSlots", &screenObject);
        for (int i = 0; i < 4; ++i) world->CreateObject("Slot", &group).AddComponent<game::GunItem>().slotIndex = i;
        screenObject.GetComponent<GameUIManager>()->GunGroup = &group;
        GameData& data = GameData::GetInstance();
        for (int i = 0; i < 4; ++i) data.SetUseGunIndex(slots[static_cast<size_t>(i)], i);
        data.SetUseGunName(inHand);
        game::UIManager::GetInstance().OpenGameView();
        Frames(1);
        return *GameUIManager::instance;
    }
    engine::AudioSource& Sound() {
        return *game::SoundManager::instance->gameObject().GetComponent<engine::AudioSource>();
    }
};

TEST_F(GameScreenSlots, EachShowingPutsTheSavedGunsIntoTheSlotsAndMarksTheOneInHand) {
    GameUIManager& screen = Open({"PistolDefault", "", "AssaultRifleDefault", ""}, "AssaultRifleDefault");
    EXPECT_EQ(screen.gunUseItemIndex, 2);
    ASSERT_NE(screen.Slot(0), nullptr);
    EXPECT_EQ(screen.Slot(0)->GetGunName(), "PistolDefault");
    EXPECT_TRUE(screen.Slot(1)->HasGunMsg());
    EXPECT_EQ(screen.Slot(2)->GetGunName(), "AssaultRifleDefault");
}

TEST_F(GameScreenSlots, AReloadOfTheGunInHandSwitchesToTheNextLoadedSlotRoundTheGroup) {
    // In hand: slot 3; slot 0 is empty, slot 1 holds a loaded gun.
    GameUIManager& screen = Open({"", "PistolDefault", "SMGDefault", "AssaultRifleDefault"}, "AssaultRifleDefault");
    ASSERT_EQ(screen.gunUseItemIndex, 3);
    screen.SetGunMsg(0, true);
    EXPECT_TRUE(screen.Slot(3)->ReturnReload()) << "the emptied gun reloads in its slot";
    EXPECT_EQ(screen.gunUseItemIndex, 1);
    EXPECT_EQ(GameData::GetInstance().UseGunName(), "PistolDefault");
    EXPECT_EQ(Sound().lastOneShot(), "audio/ChangeGun.wav");
}

TEST_F(GameScreenSlots, NoSwitchAndNoSoundWhenEveryOtherSlotIsEmptyOrReloading) {
    GameUIManager& screen = Open({"PistolDefault", "SMGDefault", "", ""}, "PistolDefault");
    screen.SetGunMsg(0, true);  // the pistol empties: the SMG takes over
    ASSERT_EQ(screen.gunUseItemIndex, 1);
    const int sounds = Sound().oneShotCount();
    screen.SetGunMsg(0, true);  // the SMG empties too: the pistol still reloads, the rest are empty
    EXPECT_EQ(screen.gunUseItemIndex, 1);
    EXPECT_EQ(GameData::GetInstance().UseGunName(), "SMGDefault");
    EXPECT_EQ(Sound().oneShotCount(), sounds);
}

TEST_F(GameScreenSlots, AMagazineMessageWithoutReloadOnlyUpdatesTheSlotInHand) {
    GameUIManager& screen = Open({"PistolDefault", "SMGDefault", "", ""}, "PistolDefault");
    screen.SetGunMsg(3, false);
    EXPECT_EQ(screen.gunUseItemIndex, 0);
    EXPECT_EQ(screen.Slot(0)->GetGunBullet(), 3);
    EXPECT_FALSE(screen.Slot(0)->ReturnReload());
}

}  // namespace
