#include "app/GameRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/Autoplayer.h"
#include "app/FrameMeter.h"
#include "app/LevelWatch.h"
#include "app/Recording.h"
#include "app/ReplayPurchaseWatch.h"
#include "app/RunChart.h"
#include "app/RunReport.h"
#include "app/SaveBackupsCommand.h"
#include "app/StartupReady.h"
#include "app/StopSignals.h"
#include "app/host/AnalyticsLog.h"
#include "app/host/SimHost.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Rumble.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveBackups.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameData.h"
#include "game/core/GameSession.h"
#include "game/core/PlayerOptions.h"
#include "game/ui/GameUIManager.h"

namespace app {

namespace {
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;
// A headless run without --frames stops after this many frames.
constexpr long kFramesWithoutWindow = 600;
// A real-time frame never advances the game by more than this (a stall, a dragged window).
constexpr float kLongestFrameSeconds = 0.1f;
// The interface and the joystick follow the drawable's size (a headless run keeps the
// canvas's reference size).
void FitInterfaceTo(engine::World& world, const glm::ivec2& size, const engine::SafeArea& safe) {
    if (size.x <= 0 || size.y <= 0) return;
    // Every canvas at the top of the scene: the loading scene's as well as the main one's.
    for (size_t i = 0; i < world.rootCount(); ++i)
        if (auto* canvas = world.root(i)->GetComponent<engine::Canvas>()) {
            canvas->SetScreenSize(static_cast<float>(size.x), static_cast<float>(size.y));
            canvas->SetSafeArea(safe);
        }
    if (game::GameUIManager* screen = game::GameUIManager::instance) screen->screenSize = glm::vec2(size);
}

// A player's window keeps to the cap of the command line, else of the player's option, taken
// afresh each frame so a change on the settings panel applies at once: a cap paces the loop
// itself with vsync off; no cap leaves the pace to vsync, as the window opened. The game's
// steps do not change: fixed steps of game time from the real time that passed.
void PaceFrame(engine::Window& window, engine::FramePacer& pacer, const RunOptions& options) {
    const int fps = options.frameRate ? *options.frameRate
                                      : game::PlayerOptions::FramesPerSecond(game::PlayerOptions::FrameRate());
    if (fps != pacer.framesPerSecond()) {
        pacer.SetFramesPerSecond(fps);
        window.SetVsync(!pacer.capped());
    }
    if (!pacer.capped()) return;
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double sleep = pacer.SleepAfterFrame(now);
    if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
}
}  // namespace

int RunGame(const RunOptions& given) {
    if (given.listBackups || !given.restoreSave.empty()) return SaveBackupsCommand(given);
    RunOptions options = given;
    // A replay is read whole before anything is opened: a damaged file touches no save.
    std::optional<Recording> replay;
    if (!options.replayPath.empty()) {
        auto loaded = LoadRecording(options.replayPath);
        if (!loaded) {
            std::fprintf(stderr, "stillfire: %s\n", loaded.error().c_str());
            return 1;
        }
        replay = std::move(*loaded);
        ApplyRecordingTo(replay->header, options);
    }
    const bool recording = !options.recordPath.empty();
    const bool screenshot = !options.screenshotPath.empty();
    const bool windowed = !options.headless || screenshot;
    // A screenshot needs no display: the offscreen driver gives a real GL context.
    if (screenshot) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Headless and screenshot runs never touch a sound card.
    if (options.headless || screenshot) setenv("SDL_AUDIODRIVER", "dummy", 0);

    ListenForStopSignals();
    std::unique_ptr<engine::Window> window;
    if (windowed) {
        engine::WindowSettings windowSettings;
        windowSettings.allowOffscreen = screenshot;
        auto opened = engine::Window::Open(windowSettings);
        if (!opened) {
            std::fprintf(stderr, "stillfire: %s\n", opened.error().c_str());
            return 1;
        }
        window = std::move(*opened);
        // A player's window rumbles a game controller or haptic device where SDL finds one.
        if (!screenshot) engine::Rumble::Shared().OpenDevice();
    }

    const std::filesystem::path savePath =
        options.savePath.empty() ? engine::KeyValueStore::DefaultPath() : std::filesystem::path(options.savePath);
    auto store = engine::KeyValueStore::Open(savePath);
    if (!store) {
        std::fprintf(stderr, "stillfire: %s\n", store.error().c_str());
        return 1;
    }
    if (options.resetSave) (*store)->DeleteAll();
    // A copy of the save at each level won, for a damaged file to be replaced by.
    if (savePath.native() != ":memory:") engine::SaveBackups::KeepFor(**store);
    // A recording starts from no progress, and its replay plays into a save as fresh.
    if (recording || replay) {
        if (engine::Status fresh = CheckFreshSave(**store, recording ? "--record" : "--replay"); !fresh) {
            std::fprintf(stderr, "stillfire: %s\n", fresh.error().c_str());
            return 1;
        }
    }
    if (replay)
        for (const auto& [key, value] : replay->header.playerOptions) (*store)->SetInt(key, value);

    auto audio = engine::AudioDevice::Open();
    if (!audio) std::fprintf(stderr, "stillfire: playing without sound: %s\n", audio.error().c_str());

    engine::WorldSettings settings;
    settings.contentRoot = options.contentDir.empty() ? std::filesystem::path(STILLFIRE_CONTENT_DIR)
                                                      : std::filesystem::path(options.contentDir);
    settings.generatedRoot = STILLFIRE_GENERATED_DIR;
    settings.seed = options.seed;
    // A window without a screenshot plays in real time until closed; everything else runs
    // fixed frames so that a run is repeatable.
    settings.realTime = window && !screenshot;
    // A recorded or replayed run loads in one frame even in a window, so that when the play
    // starts never depends on how fast the machine loaded; its steps are the window's own.
    const bool realSteps = replay ? replay->header.realSteps : settings.realTime;
    if (recording || replay) settings.realTime = false;

    RunStats stats;
    stats.seed = options.seed;
    int exitCode = 0;
    {
        game::GameSession session(settings, store->get());
        engine::World& world = session.world();
        if (audio) world.SetAudio(audio->get());

        std::unique_ptr<engine::Renderer> renderer;
        if (window) {
            auto made = engine::Renderer::Create(world, window->isGles(), {options.fontPath, options.fontFace});
            if (!made) {
                std::fprintf(stderr, "stillfire: %s\n", made.error().c_str());
                return 1;
            }
            renderer = std::move(*made);
        }

        // The host is in place before the facade is first made (the loading screen's report).
        std::unique_ptr<SimHost> host;
        if (options.host == "sim") {
            SimHost::Settings hostSettings;
            hostSettings.fill = options.hostFill;
            hostSettings.seed = options.seed;
            hostSettings.analyticsPath = options.analyticsPath.empty() ? DefaultAnalyticsPath(options.savePath)
                                                                      : std::filesystem::path(options.analyticsPath);
            host = std::make_unique<SimHost>(world, hostSettings);
            world.SetHost(host.get());
        }

        if (engine::Status loaded = world.LoadScene("Loading"); !loaded) {
            std::fprintf(stderr, "stillfire: %s\n", loaded.error().c_str());
            return 1;
        }
        std::optional<Autoplayer> autoplayer;
        if (options.autoplay) autoplayer.emplace(world, Autoplayer::Settings{!options.noRevivals});
        const bool realTime = realSteps;
        long frames = options.frames.value_or(realTime ? -1 : kFramesWithoutWindow);
        if (replay) frames = replay->endFrame;
        if (screenshot) frames = options.atFrame;
        std::unique_ptr<RunRecorder> recorder;
        if (recording) {
            RecordingHeader header{options.seed, options.frames, options.untilLevelEnds, options.host, options.hostFill,
                                   options.noRevivals, options.autoplay, realSteps, PlayerOptionsIn(**store),
                                   options.contentDir};
            auto made = RunRecorder::Create(options.recordPath, header);
            if (!made) {
                std::fprintf(stderr, "stillfire: %s\n", made.error().c_str());
                return 1;
            }
            recorder = std::move(*made);
        }
        std::optional<RunReplayer> replayer;
        if (replay) replayer.emplace(*replay);
        engine::Input windowInput;  // a replay's window events, kept from the game
        // SDL 2.26 tells no safe area: the desktop takes it from --safe-area; a phone's build
        // would take the insets from its platform side and pass them the same way.
        const engine::SafeArea safeArea{options.safeArea[0], options.safeArea[1], options.safeArea[2], options.safeArea[3]};
        ReplayPurchaseWatch purchaseWatch;
        RunChart chart;
        auto last = std::chrono::steady_clock::now();
        std::vector<uint8_t> pixels;
        QuietStretchWatch quiet;
        LevelWatch levels;
        engine::FramePacer pacer;
        FrameMeter meter(options.countAllocations);
        while (!world.quitRequested() && (frames < 0 || stats.frames < frames)) {
            if (window && !window->PumpEvents(replayer ? windowInput : world.input())) break;
            // A phone in the background draws nothing and runs no frame until it comes back.
            if (window && window->inBackground()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                last = std::chrono::steady_clock::now();
                continue;
            }
            if (replayer)
                replayer->BeforeFrame(stats.frames + 1, world.input(), world.random(),
                                      window ? window->drawableSize() : glm::ivec2(0));
            // A replay fits the interface to the recorded size (none for a run without a window).
            const glm::ivec2 screen = replayer ? replayer->size() : window ? window->drawableSize() : glm::ivec2(0);
            if (renderer) renderer->SetViewport(window->drawableSize());
            if (window || replayer) FitInterfaceTo(world, screen, safeArea);
            meter.BeginFrame(stats.frames + 1);
            const engine::Random drawnFrom = world.random();
            if (autoplayer) autoplayer->BeforeFrame();
            float seconds = kFixedFrameSeconds;
            if (realTime && replayer) {
                seconds = replayer->step();
            } else if (realTime) {
                const auto now = std::chrono::steady_clock::now();
                seconds = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrameSeconds);
                last = now;
            }
            if (recorder) recorder->BeforeFrame(stats.frames + 1, world.input(), drawnFrom, world.random(), seconds, screen);
            world.Frame(seconds);
            ++stats.frames;
            meter.EndFrame(world, stats.frames);
            if (recorder) recorder->AfterFrame(world.input());
            if (replay) purchaseWatch.AfterFrame();
            chart.AfterFrame(world);
            quiet.AfterFrame(world, stats.frames);
            levels.AfterFrame(world, stats.frames);
            if (screenshot && stats.frames == frames) {
                renderer->ReadPixels(pixels);
                const glm::ivec2 size = renderer->viewport();
                if (engine::Status written = engine::WritePng(options.screenshotPath, size.x, size.y, pixels);
                    !written) {
                    std::fprintf(stderr, "stillfire: %s\n", written.error().c_str());
                    exitCode = 1;
                } else {
                    std::fprintf(stderr, "stillfire: frame %ld written to %s (%d draw calls)\n", stats.frames,
                                 options.screenshotPath.c_str(), renderer->drawCalls());
                }
            }
            if (window) window->SwapBuffers();
            if (window && realTime) PaceFrame(*window, pacer, options);
            if (options.exitWhenReady && StartScreenReady(window != nullptr, stats.frames)) break;
            if (const int signal = StopSignalReceived()) {
                std::fprintf(stderr, "stillfire: stopped by %s after frame %ld; the save is checkpointed%s\n",
                             StopSignalName(signal), stats.frames, options.reportPath.empty() ? "" : " and the report written");
                break;
            }
            if (options.untilLevelEnds && levels.levelEndedAndBackAtStart()) break;
        }
        if (world.quitRequested()) {
            exitCode = world.exitCode();
            if (!world.quitMessage().empty()) std::fprintf(stderr, "stillfire: %s\n", world.quitMessage().c_str());
        }
        stats.exitCode = exitCode;
        stats.longestQuietStretch = quiet.longest();
        if (autoplayer) stats.purchases = autoplayer->purchases();
        if (replay) stats.purchases = purchaseWatch.purchases();
        if (recorder && !recorder->Finish(stats.frames) && exitCode == 0) exitCode = 1;
        if (replay && stats.frames != replay->endFrame && !screenshot)
            std::fprintf(stderr, "stillfire: the replay ended after frame %ld; the recording played %ld\n", stats.frames,
                         replay->endFrame);
        stats.levels = &levels;
        stats.performance = meter.Report();
        if (!options.reportPath.empty() && !WriteRunReport(options.reportPath, BuildRunReport(stats)) && exitCode == 0)
            exitCode = 1;
        if (!options.reportPath.empty() &&
            !chart.Write(RunChart::PathBeside(options.reportPath),
                         "Stillfire run: seed " + std::to_string(options.seed) + ", " + std::to_string(stats.frames) +
                             " frames") &&
            exitCode == 0)
            exitCode = 1;
        (*store)->Checkpoint();
        renderer.reset();
    }
    engine::Rumble::Shared().CloseDevice();
    return exitCode;
}

}  // namespace app
