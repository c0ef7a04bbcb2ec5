#include "app/GameRun.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/Autoplayer.h"
#include "app/RunReport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "game/core/GameWorld.h"
#include "game/ui/StartUIManager.h"
#include "game/ui/UIManager.h"
#include "engine/core/GameObject.h"

namespace app {

namespace {
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;
// PENDING: with no window yet, a run without --frames stops after this many frames; the
// window and the real-time loop arrive with the renderer issue.
constexpr long kFramesWithoutWindow = 600;
// PENDING: the autoplayer presses the start screen's start button like any other once the
// screens issue has laid the button out; until then the runner calls its operation.
void PressStartWhenShown() {
    game::UIManager* ui = game::UIManager::instance;
    const engine::GameObject* start = ui ? ui->StartUI.get() : nullptr;
    if (start && start->activeInHierarchy() && game::StartUIManager::_instance)
        game::StartUIManager::_instance->GameStart();
}
}  // namespace

int RunGame(const RunOptions& options) {
    if (!options.headless)
        std::fprintf(stderr,
                     "stillfire: the game window is not built yet; running headless (the window arrives with the "
                     "renderer)\n");
    // Headless runs never touch a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    const std::filesystem::path savePath =
        options.savePath.empty() ? engine::KeyValueStore::DefaultPath() : std::filesystem::path(options.savePath);
    auto store = engine::KeyValueStore::Open(savePath);
    if (!store) {
        std::fprintf(stderr, "stillfire: %s\n", store.error().c_str());
        return 1;
    }
    if (options.resetSave) (*store)->DeleteAll();

    auto audio = engine::AudioDevice::Open();
    if (!audio) std::fprintf(stderr, "stillfire: playing without sound: %s\n", audio.error().c_str());

    engine::WorldSettings settings;
    settings.contentRoot = options.contentDir.empty() ? std::filesystem::path(STILLFIRE_CONTENT_DIR)
                                                      : std::filesystem::path(options.contentDir);
    settings.generatedRoot = STILLFIRE_GENERATED_DIR;
    settings.seed = options.seed;

    RunStats stats;
    stats.seed = options.seed;
    int exitCode = 0;
    {
        engine::World world(settings);
        game::GameWorld modules(world);
        world.SetStore(store->get());
        if (audio) world.SetAudio(audio->get());
        game::GameData::ResetInstance();

        if (engine::Status loaded = world.LoadScene("Main"); !loaded) {
            std::fprintf(stderr, "stillfire: %s\n", loaded.error().c_str());
            return 1;
        }
        std::optional<Autoplayer> autoplayer;
        if (options.autoplay) autoplayer.emplace(world);
        const long frames = options.frames.value_or(kFramesWithoutWindow);
        while (!world.quitRequested() && stats.frames < frames) {
            if (autoplayer) {
                PressStartWhenShown();
                autoplayer->BeforeFrame();
            }
            world.Frame(kFixedFrameSeconds);
            ++stats.frames;
        }
        if (world.quitRequested()) {
            exitCode = world.exitCode();
            if (!world.quitMessage().empty()) std::fprintf(stderr, "stillfire: %s\n", world.quitMessage().c_str());
        }
        stats.exitCode = exitCode;
        if (!options.reportPath.empty() && !WriteRunReport(options.reportPath, BuildRunReport(stats)) && exitCode == 0)
            exitCode = 1;
        (*store)->Checkpoint();
        game::GameData::ResetInstance();
    }
    return exitCode;
}

}  // namespace app
