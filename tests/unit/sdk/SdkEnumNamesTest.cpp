// Member names are what crosses to the host, so their exact spelling is checked here for the
// members whose case or shape is easy to get wrong, and for values with no member.
#include <gtest/gtest.h>

#include "game/sdk/AdPlacements.h"
#include "game/sdk/AppConfig.h"
#include "game/sdk/SdkPlatformEnums.h"
#include "game/sdk/ShuShuNames.h"

namespace {

using game::NameOf;

// NameOf must return the identifier unchanged: revive_click keeps its underscores, gameLevelPro
// its capitals and levelpro its lack of them, so normalising case anywhere would fail here.
TEST(SdkEnumNames, AreTheExactMemberNames) {
    EXPECT_EQ(NameOf(game::ShuShuFieldName::revive_click), "revive_click");
    EXPECT_EQ(NameOf(game::ShuShuFieldName::gameLevelPro), "gameLevelPro");
    EXPECT_EQ(NameOf(game::ShuShuFieldName::getweaponui_getweapon_video_complete), "getweaponui_getweapon_video_complete");
    EXPECT_EQ(NameOf(game::ShuShuFieldName::win), "win");
    EXPECT_EQ(NameOf(game::ShuShuEventName::levelpro), "levelpro");
    EXPECT_EQ(NameOf(game::IntersSceneName::MiniLevel), "MiniLevel");
    EXPECT_EQ(NameOf(game::VideoSceneName::SkinUI), "SkinUI");
    EXPECT_EQ(NameOf(game::BannerType::Bottom), "Bottom");
    EXPECT_EQ(NameOf(game::ChannelName::HUA_WEI_FOREIGN), "HUA_WEI_FOREIGN");
    EXPECT_EQ(NameOf(game::AppChannel::ByteDanceMiniGame), "ByteDanceMiniGame");
    EXPECT_EQ(NameOf(game::SdkType::IOS), "IOS");
}

// Inserting or reordering members can shift later values while every name stays the same, which
// the name checks above would not notice; the numbers pinned here would.
TEST(SdkEnumNames, ValuesAreTheHostsNumbers) {
    EXPECT_EQ(static_cast<int>(game::ShuShuFieldName::win), 23);
    EXPECT_EQ(static_cast<int>(game::ShuShuFieldName::weaponui), 17);
    EXPECT_EQ(static_cast<int>(game::ChannelName::UNKNOWN), -1);
    EXPECT_EQ(static_cast<int>(game::ChannelName::OTHER), 1238);
    EXPECT_EQ(static_cast<int>(game::IntersSceneName::MiniLevel), 9);
    EXPECT_EQ(static_cast<int>(game::BannerType::Top), 1);
    // This checks a configured value rather than an enum's number, so it fails when the configured
    // channel changes.
    EXPECT_EQ(game::AppConfig::CHANNEL, game::AppChannel::Oro);
    EXPECT_TRUE(game::AppConfig::BYTE_DANCE_VIDEO_AD_ID.empty());
}

TEST(SdkEnumNames, ValueWithNoMemberReadsAsItsNumber) {
    // One past win, which is 23 above: giving a new member the value 24 breaks this expectation.
    EXPECT_EQ(NameOf(static_cast<game::ShuShuFieldName>(24)), "24");
    EXPECT_EQ(NameOf(static_cast<game::ChannelName>(1006)), "1006");
    // The fallback has to format a signed number, or the minus sign would be lost.
    EXPECT_EQ(NameOf(static_cast<game::VideoSceneName>(-2)), "-2");
}

}  // namespace
