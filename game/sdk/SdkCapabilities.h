/*
 * The interfaces hold no state, so all behaviour sits in the adapter that overrides them.
 * CreateSdkInstance casts an adapter to a bundle, and the facade owns it and calls its
 * capabilities through that bundle pointer. InitializeSdk comes right after creation, because it
 * hands over the callback that later carries the video outcomes.
 */
#pragma once
// What a host adapter can do, one small interface per capability. A host bundle (SdkBundles.h)
// is a set of these; the bundles share capabilities, so every capability is inherited
// virtually and an adapter that offers two bundles still has one of each.
//
// InterfaceName is the name a failed adapter creation reports ("... 不可转为 IOroSdk ...").
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/sdk/AdPlacements.h"

namespace game {

class IBannerAd {
public:
    // A bundle inherits this name from several bases, which alone would be ambiguous, so each
    // bundle declares its own and hides them.
    static constexpr std::string_view InterfaceName = "IBannerAd";
    // The facade deletes its adapter through a bundle pointer, and the bundle's implicit
    // destructor is virtual only because those of its bases are.
    virtual ~IBannerAd() = default;
    virtual void ShowBanner(BannerType bannerType) = 0;
    virtual void HideBanner() = 0;
};

class IIntersAd {
public:
    static constexpr std::string_view InterfaceName = "IIntersAd";
    virtual ~IIntersAd() = default;
    virtual bool GetIntersFlag() = 0;
    virtual void ShowInters() = 0;
    // The facade calls the overload without a scene name, but both are pure, so an adapter that
    // leaves one out stays abstract.
    virtual void ShowInters(const std::string& sceneName) = 0;
};

class IVideoAd {
public:
    static constexpr std::string_view InterfaceName = "IVideoAd";
    virtual ~IVideoAd() = default;
    virtual void ShowVideo(const std::string& sceneName) = 0;
    // Returns no outcome; whether the video was watched comes through the callback given to
    // InitializeSdk.
    virtual void ShowVideo() = 0;
    virtual bool GetVideoFlag() = 0;
};

class IBigNativeAd {
public:
    static constexpr std::string_view InterfaceName = "IBigNativeAd";
    virtual ~IBigNativeAd() = default;
    virtual bool GetBigNativeFlag() = 0;
    virtual void ShowBigNative() = 0;
    virtual void HideBigNative() = 0;
};

class IExit {
public:
    static constexpr std::string_view InterfaceName = "IExit";
    virtual ~IExit() = default;
    virtual void Exit() = 0;
    virtual bool IsSupportExit() = 0;
};

class IGetSubChannel {
public:
    static constexpr std::string_view InterfaceName = "IGetSubChannel";
    virtual ~IGetSubChannel() = default;
    // One of ChannelName, as its number.
    virtual int GetChannelName() = 0;
};

class IHasGameCounsel {
public:
    static constexpr std::string_view InterfaceName = "IHasGameCounsel";
    virtual ~IHasGameCounsel() = default;
    virtual bool HasGameCounsel() = 0;
};

class ILogin {
public:
    static constexpr std::string_view InterfaceName = "ILogin";
    virtual ~ILogin() = default;
    // Either callback may be empty, since the facade's own Login defaults both to {}, so test each
    // before calling it.
    virtual void Login(std::function<void()> success, std::function<void()> fail) = 0;
};

// Hands one analytics event (names already turned into text) to the host.
class IShuShuDotEventCaller {
public:
    static constexpr std::string_view InterfaceName = "IShuShuDotEventCaller";
    virtual ~IShuShuDotEventCaller() = default;
    // The type of the value picks the overload: 3 goes to int, 0.5f to float. A plain 0.5 is a
    // double, which converts equally well to both, so the call does not compile.
    virtual void ShuShuDotEvent(const std::string& eventName, const std::string& data, const std::string& value) = 0;
    virtual void ShuShuDotEvent(const std::string& eventName, const std::string& data, float value) = 0;
    virtual void ShuShuDotEvent(const std::string& eventName, const std::string& data, int value) = 0;
};

// Start-up of a host with one or two arguments.
template <class Arg1, class Arg2 = void>
class IInitializeSdk {
public:
    static constexpr std::string_view InterfaceName = "IInitializeSdk";
    virtual ~IInitializeSdk() = default;
    virtual void InitializeSdk(Arg1 arg1, Arg2 arg2) = 0;
};

// A function cannot take a parameter of a dependent type that turns out to be void, so the
// one-argument form needs this specialisation. IInitializeSdk<VideoOutcomeCallback> leaves Arg2 at
// void and lands here; adding ByteDanceAdUnits selects the general template.
template <class Arg>
class IInitializeSdk<Arg, void> {
public:
    static constexpr std::string_view InterfaceName = "IInitializeSdk";
    virtual ~IInitializeSdk() = default;
    virtual void InitializeSdk(Arg arg) = 0;
};

// Screen recording, offered by the mini-game host only.
class IByteDanceRecord {
public:
    static constexpr std::string_view InterfaceName = "IByteDanceRecord";
    virtual ~IByteDanceRecord() = default;
    virtual bool CanRecord() = 0;
    virtual bool StartRecord() = 0;
    virtual bool StopRecord() = 0;
    virtual bool CanShareRecord() = 0;
    virtual float GetRecordDuration() = 0;
    // Sharing has three separate endings, and only the failure carries text.
    virtual void ShareRecord(std::function<void()> success, std::function<void(const std::string&)> fail,
                             std::function<void()> cancel, const std::string& title,
                             const std::vector<std::string>& topics) = 0;
    virtual void ClearRecord() = 0;
};

// None of the three bundles includes this interface or those below it, so code holding a bundle
// pointer needs a dynamic_cast to reach them.
class IHasContactUs {
public:
    static constexpr std::string_view InterfaceName = "IHasContactUs";
    virtual ~IHasContactUs() = default;
    virtual bool HasContactUs() = 0;
};

class IHasMoreGameButton {
public:
    static constexpr std::string_view InterfaceName = "IHasMoreGameButton";
    virtual ~IHasMoreGameButton() = default;
    virtual bool HasMoreGameButton() = 0;
};

class IHasProtocol {
public:
    static constexpr std::string_view InterfaceName = "IHasProtocol";
    virtual ~IHasProtocol() = default;
    virtual bool HasProtocol() = 0;
};

// Kept apart from IHasProtocol, whereas IExit pairs question and action, so offering one does not
// oblige an adapter to offer the other.
class IOpenProtocol {
public:
    static constexpr std::string_view InterfaceName = "IOpenProtocol";
    virtual ~IOpenProtocol() = default;
    virtual void OpenProtocol() = 0;
};

class IOpenMoreGame {
public:
    static constexpr std::string_view InterfaceName = "IOpenMoreGame";
    virtual ~IOpenMoreGame() = default;
    virtual void OpenMoreGame() = 0;
};

class IOpenReview {
public:
    static constexpr std::string_view InterfaceName = "IOpenReview";
    virtual ~IOpenReview() = default;
    virtual void OpenReview() = 0;
};

}  // namespace game
