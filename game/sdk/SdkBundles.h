#pragma once
// The three kinds of host the facade knows, each a bundle of capabilities with no operations
// of its own. Only the Android host (IOroSdk) is shipped; the other two are kept so that an
// adapter for them plugs into the same facade slots. The names are the ones the hosts'
// adapters are written against, spelling included.
#include <functional>
#include <string>
#include <string_view>

#include "game/sdk/SdkCapabilities.h"

namespace game {

// The host reports the end of every rewarded video through this: true when it was watched.
using VideoOutcomeCallback = std::function<void(bool)>;

// The mini-game host's ad units, given to it at start-up.
struct ByteDanceAdUnits {
    std::string videoAdId;
    std::string intersAdId;
};

class IOroSdk : public virtual IBannerAd,
                public virtual IIntersAd,
                public virtual IVideoAd,
                public virtual IExit,
                public virtual IShuShuDotEventCaller,
                public virtual IBigNativeAd,
                public virtual IGetSubChannel,
                public virtual IHasGameCounsel,
                public virtual IInitializeSdk<VideoOutcomeCallback>,
                public virtual ILogin {
public:
    static constexpr std::string_view InterfaceName = "IOroSdk";
};

class IGoolgeSdk : public virtual IBannerAd,
                   public virtual IIntersAd,
                   public virtual IVideoAd,
                   public virtual IExit,
                   public virtual IShuShuDotEventCaller,
                   public virtual IInitializeSdk<VideoOutcomeCallback> {
public:
    static constexpr std::string_view InterfaceName = "IGoolgeSdk";
};

class IByteDanceSdk : public virtual IBannerAd,
                      public virtual IIntersAd,
                      public virtual IVideoAd,
                      public virtual IHasGameCounsel,
                      public virtual IByteDanceRecord,
                      public virtual IInitializeSdk<VideoOutcomeCallback, ByteDanceAdUnits> {
public:
    static constexpr std::string_view InterfaceName = "IByteDanceSdk";
};

}  // namespace game
