/*
 * Host answers arrive here as method calls and update the receiver's held video result or login
 * flag. Video and login outcomes then leave as bools through the stored callbacks. Receiver and
 * callback are tested separately, so a missing one does not stop the other.
 */
#include "game/sdk/OroSdkListeners.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace game {

namespace {
[[maybe_unused]] const bool registeredAd = engine::RegisterComponent<OroSdkADListener>("OroSdkADListener");
[[maybe_unused]] const bool registeredLogin = engine::RegisterComponent<OroSdkLoginListener>("OroSdkLoginListener");
}  // namespace

engine::HostReceiver* ReceiverOf(const engine::Component& component) { return component.world().host(); }

void OroSdkADListener::RewardVideo(const std::string& code) {
    const bool success = code == "1";
    // Released before the callback runs, so a callback that starts another video finds the earlier
    // result already gone.
    if (success)
        if (engine::HostReceiver* receiver = ReceiverOf(*this)) receiver->ReleaseVideoResult();
    if (_videoCallBackHandle) _videoCallBackHandle(success);
}

void OroSdkLoginListener::InitSDKFail() {
    if (engine::HostReceiver* receiver = ReceiverOf(*this)) receiver->SetLoginFlag(false);
}

void OroSdkLoginListener::LoginSuccess() {
    // The callback runs before the flag goes up, the reverse of LoginFail, so it cannot count on
    // the flag being set yet.
    if (OnLoginResult) OnLoginResult(true);
    if (engine::HostReceiver* receiver = ReceiverOf(*this)) receiver->SetLoginFlag(true);
}

void OroSdkLoginListener::LoginFail() {
    if (engine::HostReceiver* receiver = ReceiverOf(*this)) {
        receiver->SetLoginFlag(false);
        receiver->Logout();
    }
    if (OnLoginResult) OnLoginResult(false);
}

}  // namespace game
