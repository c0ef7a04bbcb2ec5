/*
 * Adapts the game's SDK calls to a host receiver held by an object in the world. InitializeSdk
 * must run first: it finds or creates the receiver and listener objects and wires the listeners
 * back to this adapter. Requests then go out through Receiver(), while video and login outcomes
 * return through the listeners to OnVideoCallBack and OnLoginResult. With no receiver, plain
 * actions do nothing, readiness questions answer false and a video request reports failure.
 */
#include "game/sdk/OroSdkInstance.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/host/HostMessageQueue.h"
#include "engine/host/HostReceiver.h"
#include "engine/host/HostReceiverComponent.h"
#include "game/sdk/ExitBtnChecker.h"
#include "game/sdk/OroSdkListeners.h"
#include "game/sdk/SdkPlatformEnums.h"

namespace game {

namespace {
// Registration happens as a side effect of initialising this constant; nothing reads it, hence
// maybe_unused.
[[maybe_unused]] const bool registered = RegisterSdkAdapter<OroSdkInstance>("Quill.OroSdkInstance");
}  // namespace

// Without a receiver the host cannot be asked, so the answer is UNKNOWN's number.
int OroReceiveExtension::GetChannelName(engine::HostReceiver* receiver) {
    if (!receiver) return static_cast<int>(ChannelName::UNKNOWN);
    return receiver->CallActivityInt("requestChannelValue");
}

// Resolved afresh on every call through the stored object reference, so null comes back if the
// object, its component or the component's receiver is absent. Callers must test the result and
// should not keep it.
engine::HostReceiver* OroSdkInstance::Receiver() const {
    const engine::GameObject* object = receiverObject_.get();
    const auto* component = object ? object->GetComponent<engine::HostReceiverComponent>() : nullptr;
    return component ? component->receiver() : nullptr;
}

// Can run again: existing objects and components are found and reused, while the callbacks are
// pointed at this adapter.
void OroSdkInstance::InitializeSdk(VideoOutcomeCallback callback) {
    _videoCallBackHandle = std::move(callback);
    engine::World& world = engine::World::Current();

    // The lookup is by name, so another object with this name would be taken as the receiver. One
    // that is found gets no component added.
    engine::GameObject* receiver = world.Find(kReceiverObjectName);
    if (!receiver) {
        receiver = &world.CreateObject(kReceiverObjectName);
        receiver->AddComponent<engine::HostReceiverComponent>();
        world.DontDestroyOnLoad(*receiver);
    }
    receiverObject_ = receiver;

    // A listener object made by an earlier facade is reused, so the back key never gets a
    // second exit checker.
    engine::GameObject* listeners = world.Find(kListenerObjectName);
    if (!listeners) {
        listeners = &world.CreateObject(kListenerObjectName);
        world.DontDestroyOnLoad(*listeners);
    }
    // Checked separately from the object's creation, because a listener object found by name may
    // lack either component.
    auto* ad = listeners->GetComponent<OroSdkADListener>();
    if (!ad) ad = &listeners->AddComponent<OroSdkADListener>();
    auto* login = listeners->GetComponent<OroSdkLoginListener>();
    if (!login) login = &listeners->AddComponent<OroSdkLoginListener>();
    // Assigned on every call, so a reused listener stops reporting to an earlier adapter. The
    // lambdas hold a bare this, so the adapter must outlive them or be replaced by another
    // InitializeSdk.
    ad->_videoCallBackHandle = [this](bool success) { OnVideoCallBack(success); };
    login->OnLoginResult = [this](bool result) { OnLoginResult(result); };
    _adListener = ad;
    _loginListener = login;
    // Done after the callbacks are set, so the host never receives a listener that still lacks its
    // handler.
    if (engine::HostReceiver* host = Receiver()) {
        host->SetAdListener(ad);
        host->SetLoginListener(login);
    }
    if (!listeners->GetComponent<ExitBtnChecker>()) listeners->AddComponent<ExitBtnChecker>();
}

void OroSdkInstance::ShowBanner(BannerType bannerType) {
    // The host takes the position as decimal text: Bottom is sent as "0", Top as "1".
    if (engine::HostReceiver* host = Receiver()) host->ShowBanner(std::to_string(static_cast<int>(bannerType)));
}

void OroSdkInstance::HideBanner() {
    if (engine::HostReceiver* host = Receiver()) host->HideBanner();
}

bool OroSdkInstance::GetIntersFlag() {
    engine::HostReceiver* host = Receiver();
    return host && host->IsIntersReady();
}

void OroSdkInstance::ShowInters() {
    if (engine::HostReceiver* host = Receiver()) host->ShowInters();
}

// The placement name is dropped; the host is asked for the same advertisement whatever the
// placement.
void OroSdkInstance::ShowInters(const std::string&) { ShowInters(); }

void OroSdkInstance::ShowVideo(const std::string&) { ShowVideo(); }

void OroSdkInstance::ShowVideo() {
    engine::HostReceiver* host = Receiver();
    // A host with no video ready at this moment would never answer, leaving the music off and
    // the screen waiting: the request ends in failure on the next frame instead.
    if (!host || !host->IsVideoReady()) {
        // Posted rather than called here, so that ShowVideo returns before the caller hears of the
        // failure.
        engine::World::Current().hostMessages().Post([this] { OnVideoCallBack(false); });
        return;
    }
    host->ShowVideo([] {});  // the outcome comes through the ad listener
}

bool OroSdkInstance::GetVideoFlag() {
    engine::HostReceiver* host = Receiver();
    return host && host->IsVideoReady();
}

void OroSdkInstance::Exit() {
    if (engine::HostReceiver* host = Receiver()) host->Exit();
}

bool OroSdkInstance::IsSupportExit() {
    engine::HostReceiver* host = Receiver();
    return host && host->OffersExitDialog();
}

// The three overloads differ in the value's type, which is passed on unconverted to the report
// creator.
void OroSdkInstance::ShuShuDotEvent(const std::string& eventName, const std::string& data, const std::string& value) {
    if (engine::HostReceiver* host = Receiver())
        host->ReportCustomEvent(_reportDataCreator.CreateReportJson(eventName, data, value));
}

void OroSdkInstance::ShuShuDotEvent(const std::string& eventName, const std::string& data, float value) {
    if (engine::HostReceiver* host = Receiver())
        host->ReportCustomEvent(_reportDataCreator.CreateReportJson(eventName, data, value));
}

void OroSdkInstance::ShuShuDotEvent(const std::string& eventName, const std::string& data, int value) {
    if (engine::HostReceiver* host = Receiver())
        host->ReportCustomEvent(_reportDataCreator.CreateReportJson(eventName, data, value));
}

bool OroSdkInstance::GetBigNativeFlag() {
    engine::HostReceiver* host = Receiver();
    return host && host->IsBigNativeReady();
}

void OroSdkInstance::ShowBigNative() {
    if (engine::HostReceiver* host = Receiver()) host->ShowBigNative();
}

void OroSdkInstance::HideBigNative() {
    if (engine::HostReceiver* host = Receiver()) host->HideBigNative();
}

int OroSdkInstance::GetChannelName() { return OroReceiveExtension::GetChannelName(Receiver()); }

// Asks the host for the channel on each call; nothing is cached.
bool OroSdkInstance::HasGameCounsel() { return GetChannelName() != kHuaWeiForeignChannel; }

// Both handlers are stored before the host is asked, so that a result arriving during the call
// finds them. A later Login replaces them.
void OroSdkInstance::Login(std::function<void()> success, std::function<void()> fail) {
    _loginSuccess = std::move(success);
    _loginFail = std::move(fail);
    if (engine::HostReceiver* host = Receiver()) host->Login();
}

void OroSdkInstance::OnVideoCallBack(bool success) {
    if (_videoCallBackHandle) _videoCallBackHandle(success);
}

void OroSdkInstance::OnLoginResult(bool result) {
    // Both choices are lvalues of one type, so the reference binds to the stored handler without a
    // copy. The handler stays stored after the call, and an empty one is skipped.
    const std::function<void()>& handle = result ? _loginSuccess : _loginFail;
    if (handle) handle();
}

}  // namespace game
