#pragma once
// The names the game and the host agree on for the host itself: which kind of host SDK the
// facade talks to, which store the build is for, and the store's sub-channel. The values cross
// to the host as integers, so they are fixed; NameOf gives a member's exact name.
#include <string>

namespace game {

enum class SdkType { None = 0, Oro = 1, Google = 2, IOS = 3, ByteDance = 4 };

enum class AppChannel { Oro = 1, Google = 2, IOSInland = 3, IOSOverseas = 4, ByteDanceMiniGame = 5, Test = 6 };

// The sub-channel the Android host reports through GetChannelName().
enum class ChannelName {
    UNKNOWN = -1,
    XIAO_MI = 1005,
    OPPO = 1007,
    VIVO = 1008,
    HUA_WEI = 1012,
    HUA_WEI_FOREIGN = 1182,
    OTHER = 1238,
};

// A value with no member (a number the host made up) reads as its decimal text.
std::string NameOf(SdkType value);
std::string NameOf(AppChannel value);
std::string NameOf(ChannelName value);

}  // namespace game
