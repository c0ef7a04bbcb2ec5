#pragma once
// A scripted host platform for tests: it answers from flags the test sets, writes down every
// call it receives in order (and every analytics document), and answers videos and logins
// with the codes and after the frames the test chose, through the world's message queue as a
// phone would.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/HostReceiver.h"

namespace host_test {

class ScriptedHostReceiver : public engine::HostReceiver {
public:
    using engine::HostReceiver::HostReceiver;

    // Answers.
    bool videoReady = true;
    bool intersReady = false;
    bool bigNativeReady = false;
    bool exitDialog = false;
    int channel = 1005;
    // How the next video ends ("1" watched), after how many frames; none: it never answers.
    std::optional<std::string> videoCode = "1";
    int videoDelayFrames = 0;
    // How a login goes, after how many frames.
    bool loginSucceeds = true;
    int loginDelayFrames = 0;

    // What the host saw.
    std::vector<std::string> calls;
    std::vector<std::string> reports;

    void ShowBanner(const std::string& bannerType) override { calls.push_back("ShowBanner(" + bannerType + ")"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    bool IsIntersReady() override { return intersReady; }
    void ShowInters() override { calls.push_back(intersReady ? "ShowInters" : "ShowInters(none ready)"); }
    bool IsVideoReady() override { return videoReady; }
    bool IsBigNativeReady() override { return bigNativeReady; }
    void ShowBigNative() override { calls.push_back("ShowBigNative"); }
    void HideBigNative() override { calls.push_back("HideBigNative"); }
    void Exit() override { calls.push_back("Exit"); }
    bool OffersExitDialog() override { return exitDialog; }
    void ReportCustomEvent(const std::string& json) override {
        calls.push_back("ReportCustomEvent");
        reports.push_back(json);
    }
    void Login() override {
        calls.push_back("Login");
        DeliverLogin(loginSucceeds, loginDelayFrames);
    }
    void Logout() override { calls.push_back("Logout"); }
    int CallActivityInt(std::string_view method) override {
        calls.push_back("CallActivityInt(" + std::string(method) + ")");
        return method == "requestChannelValue" ? channel : -1;
    }

protected:
    void PlayVideo() override {
        calls.push_back("PlayVideo");
        if (videoCode) DeliverRewardVideo(*videoCode, videoDelayFrames);
    }
};

}  // namespace host_test
