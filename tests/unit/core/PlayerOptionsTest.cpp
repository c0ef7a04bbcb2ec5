/*
 * Checks how the player's options pass through the save: a missing key reads as a default, a
 * choice is stored as an integer under its own key, and a stored number that matches no choice
 * reads as the default again. PlayerOptions is used through static calls, so it has to find the
 * store by way of the world the fixture sets up. The tests look at that same store directly, which
 * lets them check the keys and numbers themselves and not just a round trip.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/PlayerOptions.h"

using game::PlayerOptions;

namespace {

class PlayerOptionsTest : public ::testing::Test {
protected:
    PlayerOptionsTest() : store_(std::move(engine::KeyValueStore::Open(":memory:")).value()) {
        world_.SetStore(store_.get());
    }

    // Comes before the world so that it is destroyed after it; the world keeps only a raw pointer.
    std::unique_ptr<engine::KeyValueStore> store_;
    engine::World world_{engine::WorldSettings{}};
};

}  // namespace

TEST_F(PlayerOptionsTest, AnOldSaveWithoutTheKeysPlaysAsTheGameAlwaysHas) {
    EXPECT_EQ(PlayerOptions::Placement(), game::JoystickPlacement::Floating);
    EXPECT_EQ(PlayerOptions::Size(), game::JoystickSize::Normal);
    EXPECT_FALSE(PlayerOptions::LeftHanded());
    EXPECT_EQ(PlayerOptions::FrameRate(), game::FrameRateCap::Display);
    EXPECT_FALSE(PlayerOptions::ColourSafeSigns());
    EXPECT_FALSE(PlayerOptions::VisionCones());
}

TEST_F(PlayerOptionsTest, EachChoiceIsKeptUnderItsOwnKey) {
    // Every value set here differs from its default, so a setter that stored nothing would show up
    // in the reads below.
    PlayerOptions::SetPlacement(game::JoystickPlacement::Fixed);
    PlayerOptions::SetSize(game::JoystickSize::Small);
    PlayerOptions::SetLeftHanded(true);
    PlayerOptions::SetFrameRate(game::FrameRateCap::Thirty);
    PlayerOptions::SetColourSafeSigns(true);
    PlayerOptions::SetVisionCones(true);

    // These numbers are the save format, so renumbering a choice would change what existing saves
    // mean. The frame rate is stored as the rate itself.
    EXPECT_EQ(store_->GetInt("OptJoystickPlacement"), 1);
    EXPECT_EQ(store_->GetInt("OptJoystickSize"), -1);
    EXPECT_EQ(store_->GetInt("OptLeftHanded"), 1);
    EXPECT_EQ(store_->GetInt("OptFrameRate"), 30);
    EXPECT_EQ(store_->GetInt("OptColourSafeSigns"), 1);
    EXPECT_EQ(store_->GetInt("OptVisionCones"), 1);

    EXPECT_EQ(PlayerOptions::Placement(), game::JoystickPlacement::Fixed);
    EXPECT_EQ(PlayerOptions::Size(), game::JoystickSize::Small);
    EXPECT_TRUE(PlayerOptions::LeftHanded());
    EXPECT_EQ(PlayerOptions::FrameRate(), game::FrameRateCap::Thirty);
    EXPECT_EQ(PlayerOptions::FramesPerSecond(PlayerOptions::FrameRate()), 30);
    EXPECT_TRUE(PlayerOptions::ColourSafeSigns());
    EXPECT_TRUE(PlayerOptions::VisionCones());
}

TEST_F(PlayerOptionsTest, AValueThatIsNoChoiceReadsAsTheDefault) {
    struct Case {
        const char* key;
        int stored;
    };
    // The same number can be valid for one key and not for another: -1 is the small joystick but
    // no valid switch. Switches are on only for exactly 1, so -1, 7 and 2 all read as off.
    for (const Case& c : {Case{"OptJoystickPlacement", 2}, Case{"OptJoystickSize", 5}, Case{"OptLeftHanded", -1},
                          Case{"OptFrameRate", 45}, Case{"OptColourSafeSigns", 7}, Case{"OptVisionCones", 2}})
        store_->SetInt(c.key, c.stored);
    EXPECT_EQ(PlayerOptions::Placement(), game::JoystickPlacement::Floating);
    EXPECT_EQ(PlayerOptions::Size(), game::JoystickSize::Normal);
    EXPECT_FALSE(PlayerOptions::LeftHanded());
    EXPECT_EQ(PlayerOptions::FrameRate(), game::FrameRateCap::Display);
    EXPECT_FALSE(PlayerOptions::ColourSafeSigns());
    EXPECT_FALSE(PlayerOptions::VisionCones());
}
