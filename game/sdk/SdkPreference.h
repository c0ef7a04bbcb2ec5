#pragma once
// The facade's settings record. The facade keeps one but reads none of it while the game
// runs: the host's own answers (video ready, sub-channel) always win.
#include <string_view>

#include "game/sdk/SdkPlatformEnums.h"

namespace game {

struct SdkPreference {
    // Where the record would be read from under the content root; the game ships none, so
    // the defaults below stand.
    static constexpr std::string_view GlobalPath = "sdk/SdkPreference";

    bool HasVideoFlag = true;
    bool HasBigNativeFlag = true;
    bool HasIntersFlag = true;
    game::ChannelName ChannelName = game::ChannelName::UNKNOWN;
    bool VideoWatchSuccess = true;
};

}  // namespace game
