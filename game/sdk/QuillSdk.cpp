#include "game/sdk/QuillSdk.h"

#include <iostream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/host/HostReceiver.h"
#include "game/sdk/AppConfig.h"
#include "game/sdk/RuntimePlatform.h"
#include "game/sdk/SdkAdapterRegistry.h"

namespace game {

namespace {
[[maybe_unused]] const bool registered = engine::RegisterComponent<QuillSdk>("QuillSdk")
                                             .Method("HideBanner", &QuillSdk::HideBanner)
                                             .Method("ShowBigNative", &QuillSdk::ShowBigNative)
                                             .Method("HideBigNative", &QuillSdk::HideBigNative)
                                             .Method("Exit", &QuillSdk::Exit);
}  // namespace

QuillSdk::~QuillSdk() { ForgetIfInstance(); }

void QuillSdk::OnDestroyed() { ForgetIfInstance(); }

void QuillSdk::ForgetIfInstance() {
    QuillSdk* self = this;
    _instance.compare_exchange_strong(self, nullptr);
}

QuillSdk& QuillSdk::Instance() {
    if (QuillSdk* sdk = _instance.load(std::memory_order_acquire)) return *sdk;
    std::lock_guard guard(_lock);
    if (QuillSdk* sdk = _instance.load(std::memory_order_acquire)) return *sdk;

    engine::GameObject& object = engine::World::Current().CreateObject("QuillSdk");
    QuillSdk& sdk = object.AddComponent<QuillSdk>();
    // Registered before Init, so that anything Init sets up may already ask for the facade.
    _instance.store(&sdk, std::memory_order_release);
    sdk.Init();
    return sdk;
}

bool QuillSdk::HasInstance() { return _instance.load(std::memory_order_acquire) != nullptr; }

void QuillSdk::SetInstanceNull() { _instance.store(nullptr, std::memory_order_release); }

void QuillSdk::Init() {
    world().DontDestroyOnLoad(gameObject());
    // A desktop run given a host (the stand-in, --host sim) is an Android platform as far as
    // the facade is concerned; without one the desktop has no adapter.
    const bool hasHost = RuntimePlatformCode() == kAndroidPlatformCode || world().host() != nullptr;
    if (AppConfig::SDK_ON && hasHost) BuildAndroidSdkInstance();
}

void QuillSdk::BuildAndroidSdkInstance() { BuildOroSdkInstance(ORO_SDK_CLASS_NAME); }

void QuillSdk::BuildOroSdkInstance(std::string_view className) {
    if (_oroSdk) return;
    try {
        _oroSdk = CreateSdkInstance<IOroSdk>(className);
    } catch (const SdkInstanceError& error) {
        // The game plays on as on a platform with no host; Init runs once per facade, so the
        // reason is printed once.
        _adapterError = error.what();
        std::cerr << _adapterError << '\n';
        return;
    }
    _oroSdk->InitializeSdk([this](bool success) { OnRewardVideoCallBack(success); });
    _shuShu = std::make_unique<ShuShu>(_oroSdk.get());
}

IOroSdk* QuillSdk::ActiveOroSdk() const { return AppConfig::SDK_ON ? _oroSdk.get() : nullptr; }

bool QuillSdk::IsEnable() const { return AppConfig::SDK_ON; }

void QuillSdk::Login(Callback success, Callback fail) {
    if (IOroSdk* sdk = ActiveOroSdk()) {
        sdk->Login(std::move(success), std::move(fail));
        return;
    }
    if (success) success();
}

void QuillSdk::ShowVideo(const std::string& sceneName, Callback success, Callback fail) {
    _videoSuccessHandle = std::move(success);
    _videoFailHandle = std::move(fail);
    _videoPending = true;
    // The host is not told the placement; it plays whichever video it has.
    if (IOroSdk* sdk = ActiveOroSdk()) {
        sdk->ShowVideo();
        return;
    }
    // No host: the reward at once, without the success event (no video was watched).
    if (Callback grant = TakeVideoHandle(true)) grant();
}

bool QuillSdk::HasVideo() {
    if (IOroSdk* sdk = ActiveOroSdk()) return sdk->GetVideoFlag();
    return true;
}

void QuillSdk::OnRewardVideoCallBack(bool success) {
    if (success)
        InvokeVideoSuccess();
    else
        InvokeVideoFail();
}

// An outcome is told once: the handles are taken out before they run, so a duplicate or late
// outcome from the host finds nothing to pay again. (A callback may well start the next video,
// which stores its own handles while this one runs.)
QuillSdk::Callback QuillSdk::TakeVideoHandle(bool success) {
    Callback handle = std::move(success ? _videoSuccessHandle : _videoFailHandle);
    _videoSuccessHandle = nullptr;
    _videoFailHandle = nullptr;
    _videoPending = false;
    return handle;
}

void QuillSdk::InvokeVideoSuccess() {
    if (!_videoPending) return;
    if (Callback handle = TakeVideoHandle(true)) handle();
    if (OnVideoRewardSuccessEvent.HasListeners()) OnVideoRewardSuccessEvent.Raise();
}

void QuillSdk::InvokeVideoFail() {
    if (!_videoPending) return;
    if (Callback handle = TakeVideoHandle(false)) handle();
}

void QuillSdk::ShowInters(const std::string& sceneName) {
    if (IOroSdk* sdk = ActiveOroSdk()) sdk->ShowInters();
}

bool QuillSdk::HasInters() {
    if (IOroSdk* sdk = ActiveOroSdk()) return sdk->GetIntersFlag();
    return false;
}

void QuillSdk::ShowBanner(BannerType bannerType) {
    if (IOroSdk* sdk = ActiveOroSdk()) sdk->ShowBanner(bannerType);
}

void QuillSdk::HideBanner() {
    if (IOroSdk* sdk = ActiveOroSdk()) sdk->HideBanner();
}

bool QuillSdk::HasBigNative() {
    if (IOroSdk* sdk = ActiveOroSdk()) return sdk->GetBigNativeFlag();
    return false;
}

void QuillSdk::ShowBigNative() {
    if (IOroSdk* sdk = ActiveOroSdk()) sdk->ShowBigNative();
}

void QuillSdk::HideBigNative() {
    if (IOroSdk* sdk = ActiveOroSdk()) sdk->HideBigNative();
}

bool QuillSdk::HasExit() {
    if (IOroSdk* sdk = ActiveOroSdk()) return sdk->IsSupportExit();
    return false;
}

void QuillSdk::Exit() {
    if (IOroSdk* sdk = ActiveOroSdk()) sdk->Exit();
}

bool QuillSdk::HasGameCounsel() {
    if (IOroSdk* sdk = ActiveOroSdk()) return sdk->HasGameCounsel();
    return false;
}

int QuillSdk::GetChannelName() {
    if (IOroSdk* sdk = ActiveOroSdk()) return sdk->GetChannelName();
    return static_cast<int>(ChannelName::UNKNOWN);
}

// Analytics go wherever a reporter exists, whatever the switch says: without a host there is
// no reporter, so nothing is sent.
void QuillSdk::ShuShuDotEvent(ShuShuEventName eventName, ShuShuFieldName field, const std::string& value) {
    if (_shuShu) _shuShu->DotEvent(eventName, field, value);
}

void QuillSdk::ShuShuDotEvent(ShuShuEventName eventName, ShuShuFieldName field, int value) {
    if (_shuShu) _shuShu->DotEvent(eventName, field, value);
}

void QuillSdk::ShuShuDotEvent(ShuShuEventName eventName, ShuShuFieldName field, float value) {
    if (_shuShu) _shuShu->DotEvent(eventName, field, value);
}

}  // namespace game
