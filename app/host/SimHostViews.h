#pragma once
// What the stand-in host puts on the game's canvas, drawn by the game's own interface: the
// advert panel (full screen, on top of everything, swallowing presses), the banner strip at
// the bottom edge and the exit dialog. Laid out in canvas units of the 1080 x 1920 portrait
// canvas. The objects' names are how a finger (the built-in player, a test) finds them.
#include <functional>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace app {

namespace sim_host {
inline constexpr const char* kAdPanel = "SimAdPanel";
inline constexpr const char* kCountdown = "Countdown";
inline constexpr const char* kSkipButton = "SkipBtn";    // closes a video early, there from the start
inline constexpr const char* kCloseButton = "CloseBtn";  // after the countdown (an interstitial's at once)
inline constexpr const char* kBanner = "SimBanner";
inline constexpr const char* kExitDialog = "SimExitDialog";
inline constexpr const char* kYesButton = "YesBtn";
inline constexpr const char* kNoButton = "NoBtn";
// The banner's height: below the lowest button of every screen that shows a banner (the start
// screen's start button, the result screens' and the skin offer's lowest buttons all sit
// above 250 units from the bottom edge).
inline constexpr float kBannerHeight = 160.0f;
}  // namespace sim_host

// Made hidden, as children of `canvas`; the buttons call the given actions.
engine::GameObject& MakeAdPanel(engine::GameObject& canvas, std::function<void()> skip, std::function<void()> close);
engine::GameObject& MakeBanner(engine::GameObject& canvas);
engine::GameObject& MakeExitDialog(engine::GameObject& canvas, std::function<void()> yes, std::function<void()> no);

}  // namespace app
