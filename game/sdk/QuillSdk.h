#pragma once
// The one door from the game to the host platform: rewarded videos, interstitials, banners,
// large native ads, analytics, login, the exit dialog and the sub-channel. The facade forwards
// to a host adapter that it builds once, by type name, on the platform that has one (Android).
//
// Without a host the game still has to play, so every operation has a fixed answer:
//   - with AppConfig::SDK_ON false, everywhere;
//   - with SDK_ON true on a platform with no adapter (the desktop, or an Android build whose
//     adapter could not be made) — our decision: exactly the SDK_ON-false answers. A video is
//     always "there" and its reward is granted at once, no interstitial is ever ready, the
//     sub-channel is -1 and login succeeds. The desktop game is ad-free and never withholds a
//     reward for want of a host.
//
// The rewarded-video flow: ShowVideo keeps the caller's two callbacks (the next ShowVideo
// replaces them) and the adapter later reports the outcome through OnRewardVideoCallBack, on
// the main thread. The first outcome takes both callbacks away: a second or late one pays
// nothing (and raises no success event).
//
// The adapter is built on Android, and on a desktop run that was given a host receiver (the
// stand-in host); a plain desktop run has none.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/sdk/AdPlacements.h"
#include "game/sdk/SdkBundles.h"
#include "game/sdk/SdkEvent.h"
#include "game/sdk/SdkPlatformEnums.h"
#include "game/sdk/SdkPreference.h"
#include "game/sdk/ShuShu.h"
#include "game/sdk/ShuShuNames.h"

namespace game {

class QuillSdk : public engine::Component {
public:
    // The registered type names of the host adapters.
    static constexpr std::string_view GOOGLE_SDK_CLASS_NAME = "Quill.GoogleSdkInstance";
    static constexpr std::string_view ORO_SDK_CLASS_NAME = "Quill.OroSdkInstance";
    static constexpr std::string_view BYTE_DANCE_SDK_CLASS_NAME = "Quill.ByteDanceSdkInstance";

    // Raised after every successful rewarded video, after the caller's own success callback.
    static inline SdkEvent OnVideoRewardSuccessEvent;
    // Kept for the recording host; this build never raises it.
    static inline SdkEvent OnRecordCompleteEvent;

    using Callback = std::function<void()>;

    QuillSdk() = default;
    ~QuillSdk() override;

    // The facade, made on first use on an object "QuillSdk" of the current world that
    // survives scene loads.
    static QuillSdk& Instance();
    static bool HasInstance();
    // Forgets the instance (the object stays where it is).
    static void SetInstanceNull();

    void Init();
    // Builds the Android host's adapter. A failure leaves the facade without an adapter and
    // prints the reason on stderr.
    void BuildAndroidSdkInstance();
    // The same build for any registered adapter name; tests build their scripted host with
    // it. Does nothing once an adapter exists: the adapter is made once and never replaced.
    void BuildOroSdkInstance(std::string_view className);

    bool IsEnable() const;
    game::SdkType SdkType() const { return game::SdkType::Oro; }

    void Login(Callback success = {}, Callback fail = {});

    void ShowVideo(const std::string& sceneName, Callback success, Callback fail);
    bool HasVideo();
    void OnRewardVideoCallBack(bool success);
    void InvokeVideoSuccess();
    void InvokeVideoFail();

    void ShowInters(const std::string& sceneName);
    bool HasInters();

    void ShowBanner(BannerType bannerType);
    void HideBanner();

    bool HasBigNative();
    void ShowBigNative();
    void HideBigNative();

    bool HasExit();
    void Exit();

    bool HasGameCounsel();
    int GetChannelName();

    void ShuShuDotEvent(ShuShuEventName eventName, ShuShuFieldName field, const std::string& value);
    void ShuShuDotEvent(ShuShuEventName eventName, ShuShuFieldName field, int value);
    void ShuShuDotEvent(ShuShuEventName eventName, ShuShuFieldName field, float value);

    // Screen recording belongs to the mini-game host, which this build does not ship.
    bool CanRecord() const { return false; }
    bool StartRecord() const { return false; }
    bool StopRecord() const { return true; }
    bool CanShareRecord() const { return false; }
    float GetRecordDuration() const { return 0.0f; }
    void ShareRecord(Callback success, std::function<void(const std::string&)> fail, Callback cancel,
                     const std::string& title, const std::vector<std::string>& topics) {}
    void ClearRecord() {}
    void OpenReview() {}
    void Build() {}

    // The adapter, the analytics reporter (both absent when no host was built) and the
    // message of a failed build (empty when none failed).
    IOroSdk* oroSdk() const { return _oroSdk.get(); }
    ShuShu* shuShu() const { return _shuShu.get(); }
    const std::string& adapterError() const { return _adapterError; }
    SdkPreference& preference() { return _sdkPreference; }

protected:
    void OnDestroyed() override;

private:
    // The adapter calls are made only with SDK_ON and an adapter; otherwise the fixed answer.
    IOroSdk* ActiveOroSdk() const;
    // Ends the video asked for: both handles are taken away, the one of `success`'s outcome
    // returned.
    Callback TakeVideoHandle(bool success);
    void ForgetIfInstance();

    static inline std::atomic<QuillSdk*> _instance{nullptr};
    static inline std::mutex _lock;

    SdkPreference _sdkPreference;
    Callback _videoSuccessHandle;
    Callback _videoFailHandle;
    bool _videoPending = false;  // a video was asked for and its outcome has not come
    // One slot per kind of host; this build fills only the Android one.
    std::unique_ptr<IGoolgeSdk> _goolgeSdk;
    std::unique_ptr<IOroSdk> _oroSdk;
    std::unique_ptr<IByteDanceSdk> _byteDanceSdk;
    std::unique_ptr<ShuShu> _shuShu;
    std::string _adapterError;
};

}  // namespace game
