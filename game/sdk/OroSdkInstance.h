#pragma once
// The facade's adapter for the Android host: each facade call becomes a call on the host's
// receiver (the component on the object "OroReceive"), and the host's answers, heard by the
// two listeners on the object "OroSdkADListener", become the facade's callbacks. Registered
// as "Quill.OroSdkInstance", the name the facade builds it by.
//
// Made on a platform whose world has no receiver, every call does nothing and every question
// answers no (the sub-channel -1).
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/sdk/ReportDataCreator.h"
#include "game/sdk/SdkAdapterRegistry.h"
#include "game/sdk/SdkBundles.h"

namespace engine {
class HostReceiver;
}

namespace game {

class OroSdkADListener;
class OroSdkLoginListener;

class OroSdkInstance : public SdkAdapter, public IOroSdk {
public:
    static constexpr const char* kReceiverObjectName = "OroReceive";
    static constexpr const char* kListenerObjectName = "OroSdkADListener";
    static constexpr int kHuaWeiForeignChannel = 1182;

    explicit OroSdkInstance(bool sdkOn) : sdkOn_(sdkOn) {}

    void ShowBanner(BannerType bannerType) override;
    void HideBanner() override;
    bool GetIntersFlag() override;
    void ShowInters() override;
    void ShowInters(const std::string& sceneName) override;
    void ShowVideo(const std::string& sceneName) override;
    void ShowVideo() override;
    bool GetVideoFlag() override;
    void Exit() override;
    bool IsSupportExit() override;
    void ShuShuDotEvent(const std::string& eventName, const std::string& data, const std::string& value) override;
    void ShuShuDotEvent(const std::string& eventName, const std::string& data, float value) override;
    void ShuShuDotEvent(const std::string& eventName, const std::string& data, int value) override;
    bool GetBigNativeFlag() override;
    void ShowBigNative() override;
    void HideBigNative() override;
    int GetChannelName() override;
    bool HasGameCounsel() override;
    // Makes (or finds) the receiver object and the listener object, both kept across scene
    // loads, and puts the listeners into the receiver's slots.
    void InitializeSdk(VideoOutcomeCallback callback) override;
    void Login(std::function<void()> success, std::function<void()> fail) override;

    // The host's answers, through the listeners.
    void OnVideoCallBack(bool success);
    void OnLoginResult(bool result);

    std::function<void(bool)> _videoCallBackHandle;
    engine::ComponentRef<OroSdkADListener> _adListener;
    ReportDataCreator _reportDataCreator;
    engine::ComponentRef<OroSdkLoginListener> _loginListener;
    std::function<void()> _loginSuccess;
    std::function<void()> _loginFail;

private:
    engine::HostReceiver* Receiver() const;

    bool sdkOn_;
    engine::ObjectRef receiverObject_;
};

// The host activity's calls that go through the receiver.
struct OroReceiveExtension {
    // The activity's "requestChannelValue": the sub-channel (ChannelName), -1 without a host.
    static int GetChannelName(engine::HostReceiver* receiver);
};

}  // namespace game
