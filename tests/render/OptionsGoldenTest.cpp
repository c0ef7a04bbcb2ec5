// The player's options as they look: the start screen's settings panel open with every row
// (some options changed, so both looks of a row are seen), and the game screen of a
// left-handed player, whose gun slots and pause button are mirrored, with money and diamonds
// moved to the other corner; and a fixed joystick of the large size, shown at rest.
#include <string>

#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "MainSceneShots.h"
#include "game/core/PlayerOptions.h"
#include "game/ui/StartUIManager.h"

namespace {

class OptionsGolden : public render_test::MainSceneShots {
protected:
    void PrepareSave(engine::KeyValueStore& save) override {
        SaveOfASecondLevelPlayer(save);
        save.SetString("UseGunIndex0", "PistolDefault");
        save.SetString("UseGunIndex1", "AssaultRifleDefault");
        save.SetString("UseGunName", "PistolDefault");
        save.SetInt("WeaponNum", 2);
    }
};

TEST_F(OptionsGolden, TheSettingsPanelShowsEveryOptionWithItsChoice) {
    game::PlayerOptions::SetPlacement(game::JoystickPlacement::Fixed);
    game::PlayerOptions::SetFrameRate(game::FrameRateCap::Thirty);
    game::PlayerOptions::SetVisionCones(true);
    game::StartUIManager::_instance->SetSetting();
    EXPECT_TRUE(golden::MatchesGolden("settings_panel", Shoot("settings_panel", 30)));
}

class LeftHandedGolden : public OptionsGolden {
protected:
    void PrepareSave(engine::KeyValueStore& save) override {
        OptionsGolden::PrepareSave(save);
        save.SetInt(game::PlayerOptions::kLeftHandedKey, 1);
    }
};

TEST_F(LeftHandedGolden, TheGameScreenIsMirroredForTheLeftHand) {
    game::StartUIManager::_instance->GameStart();
    Frames(60);  // as the right-handed game screen's picture is taken
    EXPECT_TRUE(golden::MatchesGolden("screen_game_left_handed", Shoot("screen_game_left_handed", 60)));
}

}  // namespace

namespace {

// A fixed joystick is shown at rest, its base and knob here at the large size above the slots.
class FixedJoystickGolden : public OptionsGolden {
protected:
    void PrepareSave(engine::KeyValueStore& save) override {
        OptionsGolden::PrepareSave(save);
        save.SetInt(game::PlayerOptions::kJoystickPlacementKey, 1);
        save.SetInt(game::PlayerOptions::kJoystickSizeKey, 1);
    }
};

TEST_F(FixedJoystickGolden, TheFixedLargeJoystickRestsShownAboveTheSlots) {
    game::StartUIManager::_instance->GameStart();
    Frames(60);
    EXPECT_TRUE(golden::MatchesGolden("joystick_fixed_large", Shoot("joystick_fixed_large", 60)));
}

}  // namespace
