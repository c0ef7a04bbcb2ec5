#pragma once
// The desktop stand-in host (--host sim): a visible stand-in for the phone's advertising,
// analytics and login services, so that the host flows can be seen and tested on a desktop.
//
// - A rewarded video is a full-screen panel over the game with "广告" and a five-second
//   countdown on real time (it runs while the game is paused), then a close button. Closing
//   after the countdown is a watched video ("1"); the corner "跳过" closes it early ("0").
//   An interstitial is the same panel with its close button at once.
// - Whether a video or an interstitial is there when asked is drawn with the chance `fill`
//   from a random source of the host's own (the game's sequence stays as it was); one that is
//   there stays there until it is shown, as a loaded advert does.
// - The banner is a strip along the canvas's bottom edge (the top edge for type "1").
// - Each analytics document is a line of the analytics file.
// - A login succeeds one second after it was asked for.
// - The exit dialog asks "退出游戏？"; yes ends the program with exit code 0, no closes it.
//
// The views live on the main scene's canvas, which goes away when the scene is reloaded;
// they are made again there whenever they are needed.
#include <filesystem>
#include <string>

#include "app/host/AnalyticsLog.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/host/HostReceiver.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

class SimHost : public engine::HostReceiver {
public:
    struct Settings {
        double fill = 1.0;
        uint64_t seed = 1;
        std::filesystem::path analyticsPath;
    };
    static constexpr float kVideoSeconds = 5.0f;
    static constexpr float kLoginSeconds = 1.0f;

    SimHost(engine::World& world, const Settings& settings);
    ~SimHost() override;

    void ShowBanner(const std::string& bannerType) override;
    void HideBanner() override;
    bool IsIntersReady() override;
    void ShowInters() override;
    bool IsVideoReady() override;
    bool IsBigNativeReady() override { return false; }
    void ShowBigNative() override {}
    void HideBigNative() override {}
    void Exit() override;
    bool OffersExitDialog() override { return true; }
    void ReportCustomEvent(const std::string& json) override;
    void Login() override;
    void Logout() override {}
    int CallActivityInt(std::string_view method) override;

    // Once a frame (the host's clock object calls it): the countdown, the login's second, and
    // the views kept on the canvas in their order.
    void Tick(float realSeconds);

    bool showingAdvert() const { return showing_ != Advert::None; }
    bool bannerShown() const { return bannerShown_; }
    bool exitDialogShown() const { return exitDialogShown_; }

protected:
    void PlayVideo() override;

private:
    enum class Advert { None, Video, Interstitial };
    bool Draw();
    void Open(Advert advert);
    void CloseEarly();
    void Close();
    void ShowViews();
    engine::GameObject* Canvas() const;

    engine::World& world_;
    double fill_;
    engine::Random random_;
    AnalyticsLog analytics_;
    engine::ObjectRef clock_;
    // The views, on the canvas they were made on.
    engine::ObjectRef canvas_, panel_, banner_, exitDialog_;
    Advert showing_ = Advert::None;
    float countdown_ = 0;  // seconds before a video's close button
    int shownSeconds_ = -1;  // the countdown's figure on the panel
    bool videoLoaded_ = false;
    bool intersLoaded_ = false;
    bool bannerShown_ = false;
    bool bannerAtTop_ = false;
    bool exitDialogShown_ = false;
    float loginIn_ = -1;  // seconds until the login answers; below 0 none is asked
};

}  // namespace app
