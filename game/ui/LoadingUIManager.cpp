#include "game/ui/LoadingUIManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/core/GameData.h"
#include "game/core/GameState.h"
#include "game/level/MapManager.h"
#include "game/sdk/QuillSdk.h"

namespace game {

namespace {
const bool registered =
    engine::RegisterComponent<LoadingUIManager>("LoadingUIManager").Field("pro", &LoadingUIManager::pro)
                              .Field("loadFrameBudget", &LoadingUIManager::loadFrameBudget);

constexpr const char* kMainScene = "Main";
// The bar starts here: the scene load fills the band above it.
constexpr float kStartFill = 0.1f;
// The engine's progress while activation is held back.
constexpr float kReadyProgress = 0.9f;

// The sound files of the game, by resource path, from both content folders.
std::set<std::string> SoundFiles(const engine::Resources& resources) {
    std::set<std::string> files;
    for (const std::filesystem::path& root : {resources.contentRoot(), resources.generatedRoot()}) {
        if (root.empty()) continue;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / "audio", ec))
            if (entry.is_regular_file() && entry.path().extension() == ".wav")
                files.insert("audio/" + entry.path().filename().string());
    }
    return files;
}
}  // namespace

void LoadingUIManager::OnFirstFrame() {
    StartSequence(LoadingScene());
    QuillSdk::Instance().ShuShuDotEvent(ShuShuEventName::levelpro, ShuShuFieldName::startloading, "1");
}

float LoadingUIManager::fill() const {
    const engine::GameObject* bar = pro.get();
    const auto* image = bar ? bar->GetComponent<engine::Image>() : nullptr;
    return image ? image->fillAmount : 0.0f;
}

void LoadingUIManager::SetFill(float amount) {
    if (engine::GameObject* bar = pro.get())
        if (auto* image = bar->GetComponent<engine::Image>()) image->SetFillAmount(amount);
}

void LoadingUIManager::AddWarmUps(engine::SceneLoad& load) {
    engine::World& w = world();
    // The map of the mini level the main scene builds first (a start always begins at the
    // level's first mini level).
    load.AddPiece(1.0f, [&w]() -> engine::Status {
        const int levelNum = FoldLevelNum(GameData::GetInstance().LevelNum());
        auto map = w.resources().LoadTemplate(MapManager::LevelTemplatePath(levelNum, 0));
        if (!map) return engine::Error{map.error()};
        return engine::Ok();
    });
    // The sounds decode on the device's worker from now on, while the scene and the map are
    // parsed here; a piece per sound then takes it into the device's cache, waiting for it if
    // it is not ready, so every sound is whole before the main scene activates. The music
    // tracks weigh the most.
    engine::AudioDevice* audio = w.audio();
    if (!audio) return;
    std::vector<std::filesystem::path> ahead;
    std::vector<std::pair<std::string, float>> sounds;
    for (const std::string& file : SoundFiles(w.resources())) {
        float megabytes = 0.2f;
        if (auto path = w.resources().ResolveFile(file)) {
            std::error_code ec;
            const auto bytes = std::filesystem::file_size(*path, ec);
            if (!ec) megabytes = std::max(megabytes, static_cast<float>(bytes) / 1.0e6f);
            ahead.push_back(*path);
        }
        sounds.emplace_back(file, megabytes);
    }
    audio->DecodeAhead(ahead);
    for (const auto& [file, megabytes] : sounds) {
        // A sound that does not decode is no reason to stop: the device says so once and it
        // plays as silence. Only the scene and the map can fail the load.
        load.AddPiece(megabytes, [audio, &w, file = file]() -> engine::Status {
            audio->LoadResourceClip(w.resources(), file);
            return engine::Ok();
        });
    }
}

namespace {
constexpr float kWholeLoadInOneFrame = 1e9f;
}  // namespace

engine::Sequence LoadingUIManager::LoadingScene() {
    std::printf("LoadingScene\n");
    SetFill(kStartFill);
    load_ = std::make_unique<engine::SceneLoad>(world(), kMainScene);
    load_->allowSceneActivation = false;
    // A person's window spreads the load over short frames so the bar moves; fixed-step runs
    // load in one frame, so that what follows never depends on how fast this machine is.
    load_->frameBudgetSeconds = world().realTime() ? loadFrameBudget : kWholeLoadInOneFrame;
    AddWarmUps(*load_);
    for (;;) {
        load_->Advance();
        if (load_->isDone()) co_return;
        if (load_->failed()) {
            // Half a game is no game: stop with the load's own words instead of a bar that
            // never fills.
            world().RequestQuit(1, "cannot load the game: " + load_->error());
            co_return;
        }
        const float p = load_->progress();
        if (p < kReadyProgress) {
            SetFill(p + kStartFill);
        } else {
            SetFill(1.0f);
            load_->allowSceneActivation = true;
        }
        co_await engine::WaitFrames(1);
    }
}

}  // namespace game
