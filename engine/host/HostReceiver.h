#pragma once
// The host platform's receiver: what the game can ask of the phone's advertising, analytics
// and login services, and where their answers go. The receiver keeps the two listener slots,
// the login flag and the result callback of the rewarded video being shown; each platform
// (a phone through JNI, the desktop stand-in, a scripted host in tests) supplies the rest by
// deriving from HostReceiver and overriding the platform operations.
//
// Answers never come back inside a request: a host posts them to the world's
// HostMessageQueue (DeliverRewardVideo, DeliverLogin... below), and the listeners hear them
// at the queue's delivery point of a later frame, on the world's thread.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class HostMessageQueue;

// Hears how a rewarded video ended: "1" when it was watched to the end, any other code (the
// empty one included) when it was not.
class HostAdListener {
public:
    virtual ~HostAdListener() = default;
    virtual void RewardVideo(const std::string& code) = 0;
};

// Hears how the host's start-up and a login went.
class HostLoginListener {
public:
    virtual ~HostLoginListener() = default;
    virtual void InitSDKSuccessful() = 0;
    virtual void InitSDKFail() = 0;
    virtual void LoginSuccess() = 0;
    virtual void LoginFail() = 0;
};

class HostReceiver {
public:
    explicit HostReceiver(HostMessageQueue& messages) : messages_(messages) {}
    virtual ~HostReceiver() = default;
    HostReceiver(const HostReceiver&) = delete;
    HostReceiver& operator=(const HostReceiver&) = delete;

    // --- The platform operations ---
    // The banner, by its type as decimal text ("0" bottom, "1" top).
    virtual void ShowBanner(const std::string& bannerType) = 0;
    virtual void HideBanner() = 0;
    virtual bool IsIntersReady() = 0;
    // Shows an interstitial if one is ready at this moment; otherwise does nothing.
    virtual void ShowInters() = 0;
    virtual bool IsVideoReady() = 0;
    virtual bool IsBigNativeReady() = 0;
    virtual void ShowBigNative() = 0;
    virtual void HideBigNative() = 0;
    // Hands the exit over to the host (its exit dialog).
    virtual void Exit() = 0;
    virtual bool OffersExitDialog() = 0;
    // One analytics document, as JSON text.
    virtual void ReportCustomEvent(const std::string& json) = 0;
    // Asks the host to log in; the outcome comes to the login listener.
    virtual void Login() = 0;
    virtual void Logout() = 0;
    // An integer method of the host's activity, without arguments ("requestChannelValue");
    // -1 when the activity has no such method.
    virtual int CallActivityInt(std::string_view method) = 0;

    // --- The rewarded video ---
    // Shows a rewarded video, holding `result` until it is released; how the video ended
    // comes to the ad listener. When no video is ready at this moment, nothing happens at all
    // (no outcome ever comes). The platform's part is PlayVideo.
    void ShowVideo(std::function<void()> result);
    // Runs the held result callback, if any, and clears it.
    void ReleaseVideoResult();
    bool holdsVideoResult() const { return static_cast<bool>(heldResult_); }

    // --- The slots and the login flag ---
    void SetAdListener(HostAdListener* listener) { adListener_ = listener; }
    void SetLoginListener(HostLoginListener* listener) { loginListener_ = listener; }
    HostAdListener* adListener() const { return adListener_; }
    HostLoginListener* loginListener() const { return loginListener_; }
    bool loginFlag() const { return loginFlag_; }
    void SetLoginFlag(bool loggedIn) { loginFlag_ = loggedIn; }

    // --- Answers, posted by the platform from any thread ---
    // How the video ended, for the ad listener.
    void DeliverRewardVideo(std::string code, int delayFrames = 0);
    // The start-up's and a login's outcome, for the login listener.
    void DeliverInitSdk(bool successful, int delayFrames = 0);
    void DeliverLogin(bool success, int delayFrames = 0);

    HostMessageQueue& messages() { return messages_; }

protected:
    // Plays a video that IsVideoReady() said is there; the platform reports its end with
    // DeliverRewardVideo.
    virtual void PlayVideo() = 0;

private:
    HostMessageQueue& messages_;
    HostAdListener* adListener_ = nullptr;
    HostLoginListener* loginListener_ = nullptr;
    bool loginFlag_ = false;
    std::function<void()> heldResult_;
};

}  // namespace engine
