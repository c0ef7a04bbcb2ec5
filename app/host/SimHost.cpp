#include "app/host/SimHost.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/host/SimHostViews.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace {
// The host's clock: ticks it once a frame on real time, whatever the game's time scale.
class SimHostClock : public engine::Component {
public:
    SimHost* host = nullptr;

protected:
    void OnFrame() override {
        if (host) host->Tick(world().time().unscaledDeltaTime);
    }
};

// The host's draws are its own: a stream apart from the game's seeded with the same seed.
constexpr uint64_t kHostStream = 0x9e3779b97f4a7c15ull;

engine::GameObject* ChildNamed(engine::GameObject& parent, std::string_view name) {
    for (size_t i = 0; i < parent.childCount(); ++i)
        if (parent.child(i)->name() == name) return parent.child(i);
    return nullptr;
}

// Keeps `views` the last children of `canvas`, in their order (a screen made later would
// otherwise lie above them).
void KeepOnTop(engine::GameObject& canvas, engine::GameObject* const (&views)[3]) {
    const int n = static_cast<int>(canvas.childCount());
    bool inPlace = true;
    for (int i = 0; i < 3; ++i) inPlace = inPlace && views[i] && views[i]->siblingIndex() == n - 3 + i;
    if (inPlace) return;
    for (engine::GameObject* view : views)
        if (view) view->SetSiblingIndex(static_cast<int>(canvas.childCount()) - 1);
}
}  // namespace

SimHost::SimHost(engine::World& world, const Settings& settings)
    : HostReceiver(world.hostMessages()),
      world_(world),
      fill_(settings.fill),
      random_(settings.seed ^ kHostStream),
      analytics_(settings.analyticsPath) {
    engine::GameObject& clock = world.CreateObject("SimHost");
    world.DontDestroyOnLoad(clock);
    clock.AddComponent<SimHostClock>().host = this;
    clock_ = &clock;
    DeliverInitSdk(true);  // the host's start-up, as a phone's reports it
}

SimHost::~SimHost() {
    if (engine::GameObject* clock = clock_.get())
        if (auto* ticking = clock->GetComponent<SimHostClock>()) ticking->host = nullptr;
    if (world_.host() == this) world_.SetHost(nullptr);
}

bool SimHost::Draw() { return fill_ >= 1.0 || (fill_ > 0.0 && random_.Value() < static_cast<float>(fill_)); }

bool SimHost::IsVideoReady() {
    if (showingAdvert()) return false;  // one advert at a time
    if (!videoLoaded_) videoLoaded_ = Draw();
    return videoLoaded_;
}

bool SimHost::IsIntersReady() {
    if (showingAdvert()) return false;
    if (!intersLoaded_) intersLoaded_ = Draw();
    return intersLoaded_;
}

void SimHost::PlayVideo() {
    if (!IsVideoReady()) return;
    videoLoaded_ = false;
    Open(Advert::Video);
}

void SimHost::ShowInters() {
    if (!IsIntersReady()) return;
    intersLoaded_ = false;
    Open(Advert::Interstitial);
}

void SimHost::Open(Advert advert) {
    showing_ = advert;
    countdown_ = advert == Advert::Video ? kVideoSeconds : 0.0f;
    shownSeconds_ = -1;
    ShowViews();
}

void SimHost::CloseEarly() {
    if (showing_ != Advert::Video) return;
    showing_ = Advert::None;
    DeliverRewardVideo("0");
    ShowViews();
}

void SimHost::Close() {
    if (showing_ == Advert::None || countdown_ > 0) return;
    const bool video = showing_ == Advert::Video;
    showing_ = Advert::None;
    if (video) DeliverRewardVideo("1");
    ShowViews();
}

void SimHost::ShowBanner(const std::string& bannerType) {
    bannerShown_ = true;
    bannerAtTop_ = bannerType == "1";
    ShowViews();
}

void SimHost::HideBanner() {
    bannerShown_ = false;
    ShowViews();
}

void SimHost::Exit() {
    exitDialogShown_ = true;
    ShowViews();
}

void SimHost::ReportCustomEvent(const std::string& json) { analytics_.Append(json); }

void SimHost::Login() { loginIn_ = kLoginSeconds; }

// The stand-in is no store's build: it has no sub-channel, nor any other activity method.
int SimHost::CallActivityInt(std::string_view) { return -1; }

void SimHost::Tick(float realSeconds) {
    if (loginIn_ >= 0) {
        loginIn_ -= realSeconds;
        if (loginIn_ < 0) DeliverLogin(true);
    }
    if (showing_ == Advert::Video && countdown_ > 0) countdown_ = std::max(0.0f, countdown_ - realSeconds);
    ShowViews();
}

engine::GameObject* SimHost::Canvas() const {
    for (size_t i = 0; i < world_.rootCount(); ++i) {
        engine::GameObject* root = world_.root(i);
        if (root->name() == "Canvas" && root->activeSelf() && root->GetComponent<engine::Canvas>()) return root;
    }
    return nullptr;
}

// Puts the views into the state the host is in, making them on the current canvas first when
// they are not there (a new scene). The advert panel lies on top, then the exit dialog, then
// the banner, all above the game's screens.
void SimHost::ShowViews() {
    engine::GameObject* canvas = Canvas();
    if (!canvas) return;
    if (canvas_.get() != canvas || !panel_) {
        canvas_ = canvas;
        banner_ = &MakeBanner(*canvas);
        exitDialog_ = &MakeExitDialog(
            *canvas, [this] { world_.RequestQuit(0); },
            [this] {
                exitDialogShown_ = false;
                ShowViews();
            });
        panel_ = &MakeAdPanel(*canvas, [this] { CloseEarly(); }, [this] { Close(); });
    }
    engine::GameObject* banner = banner_.get();
    engine::GameObject* dialog = exitDialog_.get();
    engine::GameObject* panel = panel_.get();
    if (banner) {
        banner->SetActive(bannerShown_);
        auto* rt = banner->GetComponent<engine::RectTransform>();
        const float edge = bannerAtTop_ ? 1.0f : 0.0f;
        rt->anchorMin = glm::vec2(0, edge);
        rt->anchorMax = glm::vec2(1, edge);
        rt->pivot = glm::vec2(0.5f, edge);
    }
    if (dialog) dialog->SetActive(exitDialogShown_);
    if (panel) {
        panel->SetActive(showingAdvert());
        if (showingAdvert()) {
            const bool counting = countdown_ > 0;
            if (engine::GameObject* skip = ChildNamed(*panel, sim_host::kSkipButton)) skip->SetActive(counting);
            if (engine::GameObject* close = ChildNamed(*panel, sim_host::kCloseButton)) close->SetActive(!counting);
            engine::GameObject* countdown = ChildNamed(*panel, sim_host::kCountdown);
            if (countdown) countdown->SetActive(counting);
            const int seconds = static_cast<int>(std::ceil(countdown_));
            if (countdown && counting && seconds != shownSeconds_) {
                shownSeconds_ = seconds;
                char text[32];
                std::snprintf(text, sizeof text, "%d 秒后可关闭", seconds);
                if (auto* label = countdown->GetComponentInChildren<engine::Text>()) label->SetText(text);
            }
        }
    }
    engine::GameObject* const onTop[3] = {banner, dialog, panel};
    KeepOnTop(*canvas, onTop);
}

}  // namespace app
