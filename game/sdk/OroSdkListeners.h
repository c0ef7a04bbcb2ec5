#pragma once
// The two listeners of the Android host's receiver, on the object "OroSdkADListener": the ad
// listener hears how each rewarded video ended, the login listener the host's start-up and
// logins. Both run at the message queue's delivery point, on the game's thread.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/host/HostReceiver.h"

namespace game {

class OroSdkADListener : public engine::Component, public engine::HostAdListener {
public:
    std::function<void(bool)> _videoCallBackHandle;

    // "1": watched to the end; the receiver's held result is released and the outcome is
    // success. Any other code, the empty one included: failure.
    void RewardVideo(const std::string& code) override;
};

class OroSdkLoginListener : public engine::Component, public engine::HostLoginListener {
public:
    std::function<void(bool)> OnLoginResult;

    void InitSDKSuccessful() override {}
    void InitSDKFail() override;
    void LoginSuccess() override;
    // The flag goes down and the host logs out before the failure is told.
    void LoginFail() override;
};

// The receiver of the world this component lives in, or nullptr without a host.
engine::HostReceiver* ReceiverOf(const engine::Component& component);

}  // namespace game
