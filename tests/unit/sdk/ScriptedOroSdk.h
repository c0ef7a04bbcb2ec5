#pragma once
// A scripted Android host for the facade's tests: it answers from flags the test sets, writes
// down every call in order, builds the analytics documents the real host would upload, and
// holds the video and login outcomes until the test delivers them.
#include <functional>
#include <string>
#include <vector>

#include "game/sdk/ReportDataCreator.h"
#include "game/sdk/SdkAdapterRegistry.h"
#include "game/sdk/SdkBundles.h"

namespace sdk_test {

inline constexpr const char* kScriptedOroSdkName = "Tests.ScriptedOroSdk";
// Registered with a host's capabilities but not the Android bundle.
inline constexpr const char* kBannerOnlyAdapterName = "Tests.BannerOnlyAdapter";

class ScriptedOroSdk : public game::SdkAdapter, public game::IOroSdk {
public:
    explicit ScriptedOroSdk(bool sdkOn) : sdkOn(sdkOn) {}

    // Answers.
    bool videoReady = false;
    bool intersReady = false;
    bool bigNativeReady = false;
    bool exitSupported = false;
    bool gameCounsel = false;
    int channel = 1005;

    // What the host saw.
    bool sdkOn;
    std::vector<std::string> calls;
    std::vector<std::string> reports;
    game::VideoOutcomeCallback videoOutcome;

    // Plays the end of a rewarded video, as the host's listener would.
    void DeliverVideoOutcome(bool watched) {
        if (videoOutcome) videoOutcome(watched);
    }
    void DeliverLogin(bool ok) {
        const auto& handle = ok ? loginSuccess_ : loginFail_;
        if (handle) handle();
    }

    void ShowBanner(game::BannerType bannerType) override {
        calls.push_back("ShowBanner(" + std::to_string(static_cast<int>(bannerType)) + ")");
    }
    void HideBanner() override { calls.push_back("HideBanner"); }
    bool GetIntersFlag() override { return intersReady; }
    void ShowInters() override { calls.push_back("ShowInters"); }
    void ShowInters(const std::string& sceneName) override { calls.push_back("ShowInters(" + sceneName + ")"); }
    void ShowVideo(const std::string& sceneName) override { calls.push_back("ShowVideo(" + sceneName + ")"); }
    void ShowVideo() override { calls.push_back("ShowVideo"); }
    bool GetVideoFlag() override { return videoReady; }
    void Exit() override { calls.push_back("Exit"); }
    bool IsSupportExit() override { return exitSupported; }
    void ShuShuDotEvent(const std::string& eventName, const std::string& data, const std::string& value) override {
        reports.push_back(creator_.CreateReportJson(eventName, data, value));
    }
    void ShuShuDotEvent(const std::string& eventName, const std::string& data, float value) override {
        reports.push_back(creator_.CreateReportJson(eventName, data, value));
    }
    void ShuShuDotEvent(const std::string& eventName, const std::string& data, int value) override {
        reports.push_back(creator_.CreateReportJson(eventName, data, value));
    }
    bool GetBigNativeFlag() override { return bigNativeReady; }
    void ShowBigNative() override { calls.push_back("ShowBigNative"); }
    void HideBigNative() override { calls.push_back("HideBigNative"); }
    int GetChannelName() override { return channel; }
    bool HasGameCounsel() override { return gameCounsel; }
    void InitializeSdk(game::VideoOutcomeCallback callback) override {
        calls.push_back("InitializeSdk");
        videoOutcome = std::move(callback);
    }
    void Login(std::function<void()> success, std::function<void()> fail) override {
        calls.push_back("Login");
        loginSuccess_ = std::move(success);
        loginFail_ = std::move(fail);
    }

private:
    game::ReportDataCreator creator_;
    std::function<void()> loginSuccess_;
    std::function<void()> loginFail_;
};

class BannerOnlyAdapter : public game::SdkAdapter, public game::IBannerAd {
public:
    explicit BannerOnlyAdapter(bool) {}
    void ShowBanner(game::BannerType) override {}
    void HideBanner() override {}
};

}  // namespace sdk_test
