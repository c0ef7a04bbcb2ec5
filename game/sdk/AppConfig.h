#pragma once
// The build's host configuration. SDK_ON is the one switch that turns every call to the host
// off (each facade operation then answers a fixed default); it is a plain static so that tests
// can flip it and put it back.
#include <string>

#include "game/sdk/SdkPlatformEnums.h"

namespace game {

struct AppConfig {
    static constexpr AppChannel CHANNEL = AppChannel::Oro;
    static inline bool SDK_ON = true;
    // The mini-game host's ad units; this build ships no such host, so they stay empty.
    static inline const std::string BYTE_DANCE_VIDEO_AD_ID;
    static inline const std::string BYTE_DANCE_INTERS_AD_ID;
};

}  // namespace game
