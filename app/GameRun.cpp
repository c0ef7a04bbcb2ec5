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

// What a run opens before its game session, in this order: the replay (read whole before
// anything is opened, so a damaged file touches no save), the window, the save and the sound.
struct RunOpening {
    RunOptions options;
    std::optional<Recording> replay;
    bool recording = false;
    bool screenshot = false;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::AudioDevice> audio;  // none: the game plays without sound
    engine::WorldSettings settings;
    // Whether the game's steps follow real time: a player's window, or the recorded run's own.
    bool realSteps = false;
};

engine::Expected<RunOpening> OpenRun(const RunOptions& given) {
    RunOpening run;
    run.options = given;
    RunOptions& options = run.options;
    if (!options.replayPath.empty()) {
        auto loaded = LoadRecording(options.replayPath);
        if (!loaded) return engine::Error{loaded.error()};
        run.replay = std::move(*loaded);
        ApplyRecordingTo(run.replay->header, options);
    }
    run.recording = !options.recordPath.empty();
    run.screenshot = !options.screenshotPath.empty();
    const bool windowed = !options.headless || run.screenshot;
    // A screenshot needs no display: the offscreen driver gives a real GL context.
    if (run.screenshot) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Headless and screenshot runs never touch a sound card.
    if (options.headless || run.screenshot) setenv("SDL_AUDIODRIVER", "dummy", 0);

    ListenForStopSignals();
    if (windowed) {
        engine::WindowSettings windowSettings;
        windowSettings.allowOffscreen = run.screenshot;
        auto opened = engine::Window::Open(windowSettings);
        if (!opened) return engine::Error{opened.error()};
        run.window = std::move(*opened);
        // A player's window rumbles a game controller or haptic device where SDL finds one.
        if (!run.screenshot) engine::Rumble::Shared().OpenDevice();
    }

    const std::filesystem::path savePath =
        options.savePath.empty() ? engine::KeyValueStore::DefaultPath() : std::filesystem::path(options.savePath);
    auto store = engine::KeyValueStore::Open(savePath);
    if (!store) return engine::Error{store.error()};
    run.store = std::move(*store);
    if (options.resetSave) run.store->DeleteAll();
    // A copy of the save at each level won, for a damaged file to be replaced by.
    if (savePath.native() != ":memory:") engine::SaveBackups::KeepFor(*run.store);
    // A recording starts from no progress, and its replay plays into a save as fresh.
    if (run.recording || run.replay) {
        if (engine::Status fresh = CheckFreshSave(*run.store, run.recording ? "--record" : "--replay"); !fresh)
            return engine::Error{fresh.error()};
    }
    if (run.replay)
        for (const auto& [key, value] : run.replay->header.playerOptions) run.store->SetInt(key, value);

    auto audio = engine::AudioDevice::Open();
    if (audio)
        run.audio = std::move(*audio);
    else
        std::fprintf(stderr, "stillfire: playing without sound: %s\n", audio.error().c_str());

    engine::WorldSettings& settings = run.settings;
    settings.contentRoot = options.contentDir.empty() ? std::filesystem::path(STILLFIRE_CONTENT_DIR)
                                                      : std::filesystem::path(options.contentDir);
    settings.generatedRoot = STILLFIRE_GENERATED_DIR;
    settings.seed = options.seed;
    // A window without a screenshot plays in real time until closed; everything else runs
    // fixed frames so that a run is repeatable.
    settings.realTime = run.window && !run.screenshot;
    // A recorded or replayed run loads in one frame even in a window, so that when the play
    // starts never depends on how fast the machine loaded; its steps are the window's own.
    run.realSteps = run.replay ? run.replay->header.realSteps : settings.realTime;
    if (run.recording || run.replay) settings.realTime = false;
    return run;
}

// What drives a session's frames besides the game itself.
struct SessionParts {
    std::unique_ptr<engine::Renderer> renderer;  // a window's
    std::unique_ptr<SimHost> host;
    std::optional<Autoplayer> autoplayer;
    std::unique_ptr<RunRecorder> recorder;
    std::optional<RunReplayer> replayer;
};

// Makes the parts around the world and loads the first scene.
engine::Status StartSession(const RunOpening& run, engine::World& world, SessionParts& parts) {
    const RunOptions& options = run.options;
    if (run.window) {
        auto made = engine::Renderer::Create(world, run.window->isGles(), {options.fontPath, options.fontFace});
        if (!made) return engine::Error{made.error()};
        parts.renderer = std::move(*made);
    }
    // The host is in place before the facade is first made (the loading screen's report).
    if (options.host == "sim") {
        SimHost::Settings hostSettings;
        hostSettings.fill = options.hostFill;
        hostSettings.seed = options.seed;
        hostSettings.analyticsPath = options.analyticsPath.empty() ? DefaultAnalyticsPath(options.savePath)
                                                                  : std::filesystem::path(options.analyticsPath);
        parts.host = std::make_unique<SimHost>(world, hostSettings);
        world.SetHost(parts.host.get());
    }
    if (engine::Status loaded = world.LoadScene("Loading"); !loaded) return loaded;
    if (options.autoplay) parts.autoplayer.emplace(world, Autoplayer::Settings{!options.noRevivals});
    if (run.recording) {
        RecordingHeader header{options.seed,       options.frames,   options.untilLevelEnds,
                               options.host,       options.hostFill, options.noRevivals,
                               options.autoplay,   run.realSteps,    PlayerOptionsIn(*run.store),
                               options.contentDir};
        auto made = RunRecorder::Create(options.recordPath, header);
        if (!made) return engine::Error{made.error()};
        parts.recorder = std::move(*made);
    }
    if (run.replay) parts.replayer.emplace(*run.replay);
    return engine::Ok();
}

// What a run notes of its frames for its report and chart.
struct RunWatchers {
    explicit RunWatchers(bool countAllocations) : meter(countAllocations) {}
    ReplayPurchaseWatch purchases;
    RunChart chart;
    QuietStretchWatch quiet;
    LevelWatch levels;
    FrameMeter meter;  // last: it counts from its making on
};

// Writes the frame's picture for --screenshot; false when it could not be written.
bool WriteScreenshot(const RunOptions& options, engine::Renderer& renderer, long frame, std::vector<uint8_t>& pixels) {
    renderer.ReadPixels(pixels);
    const glm::ivec2 size = renderer.viewport();
    if (engine::Status written = engine::WritePng(options.screenshotPath, size.x, size.y, pixels); !written) {
        std::fprintf(stderr, "stillfire: %s\n", written.error().c_str());
        return false;
    }
    std::fprintf(stderr, "stillfire: frame %ld written to %s (%d draw calls)\n", frame, options.screenshotPath.c_str(),
                 renderer.drawCalls());
    return true;
}

// Runs frames until the game quits, the run's frames are spent, the window closes or a stop is
// asked for. Returns the exit code so far.
int PlayFrames(RunOpening& run, engine::World& world, SessionParts& parts, RunWatchers& watch, RunStats& stats) {
    const RunOptions& options = run.options;
    engine::Window* window = run.window.get();
    engine::Renderer* renderer = parts.renderer.get();
    std::optional<RunReplayer>& replayer = parts.replayer;
    long frames = options.frames.value_or(run.realSteps ? -1 : kFramesWithoutWindow);
    if (run.replay) frames = run.replay->endFrame;
    if (run.screenshot) frames = options.atFrame;
    engine::Input windowInput;  // a replay's window events, kept from the game
    // SDL 2.26 tells no safe area: the desktop takes it from --safe-area; a phone's build
    // would take the insets from its platform side and pass them the same way.
    const engine::SafeArea safeArea{options.safeArea[0], options.safeArea[1], options.safeArea[2], options.safeArea[3]};
    auto last = std::chrono::steady_clock::now();
    std::vector<uint8_t> pixels;
    engine::FramePacer pacer;
    int exitCode = 0;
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
        watch.meter.BeginFrame(stats.frames + 1);
        const engine::Random drawnFrom = world.random();
        if (parts.autoplayer) parts.autoplayer->BeforeFrame();
        float seconds = kFixedFrameSeconds;
        if (run.realSteps && replayer) {
            seconds = replayer->step();
        } else if (run.realSteps) {
            const auto now = std::chrono::steady_clock::now();
            seconds = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrameSeconds);
            last = now;
        }
        if (parts.recorder)
            parts.recorder->BeforeFrame(stats.frames + 1, world.input(), drawnFrom, world.random(), seconds, screen);
        world.Frame(seconds);
        ++stats.frames;
        watch.meter.EndFrame(world, stats.frames);
        if (parts.recorder) parts.recorder->AfterFrame(world.input());
        if (run.replay) watch.purchases.AfterFrame();
        watch.chart.AfterFrame(world);
        watch.quiet.AfterFrame(world, stats.frames);
        watch.levels.AfterFrame(world, stats.frames);
        if (run.screenshot && stats.frames == frames && !WriteScreenshot(options, *renderer, stats.frames, pixels))
            exitCode = 1;
        if (window) window->SwapBuffers();
        if (window && run.realSteps) PaceFrame(*window, pacer, options);
        if (options.exitWhenReady && StartScreenReady(window != nullptr, stats.frames)) break;
        if (const int signal = StopSignalReceived()) {
            std::fprintf(stderr, "stillfire: stopped by %s after frame %ld; the save is checkpointed%s\n",
                         StopSignalName(signal), stats.frames, options.reportPath.empty() ? "" : " and the report written");
            break;
        }
        if (options.untilLevelEnds && watch.levels.levelEndedAndBackAtStart()) break;
    }
    return exitCode;
}

// The run's end: the game's own exit code, the recording closed, the report and its chart
// written. Returns the run's exit code.
int FinishRun(const RunOpening& run, engine::World& world, SessionParts& parts, RunWatchers& watch, RunStats& stats,
              int exitCode) {
    const RunOptions& options = run.options;
    if (world.quitRequested()) {
        exitCode = world.exitCode();
        if (!world.quitMessage().empty()) std::fprintf(stderr, "stillfire: %s\n", world.quitMessage().c_str());
    }
    stats.exitCode = exitCode;
    stats.longestQuietStretch = watch.quiet.longest();
    if (parts.autoplayer) stats.purchases = parts.autoplayer->purchases();
    if (run.replay) stats.purchases = watch.purchases.purchases();
    if (parts.recorder && !parts.recorder->Finish(stats.frames) && exitCode == 0) exitCode = 1;
    if (run.replay && stats.frames != run.replay->endFrame && !run.screenshot)
        std::fprintf(stderr, "stillfire: the replay ended after frame %ld; the recording played %ld\n", stats.frames,
                     run.replay->endFrame);
    stats.levels = &watch.levels;
    stats.performance = watch.meter.Report();
    if (!options.reportPath.empty() && !WriteRunReport(options.reportPath, BuildRunReport(stats)) && exitCode == 0)
        exitCode = 1;
    if (!options.reportPath.empty() &&
        !watch.chart.Write(RunChart::PathBeside(options.reportPath),
                           "Stillfire run: seed " + std::to_string(options.seed) + ", " + std::to_string(stats.frames) +
                               " frames") &&
        exitCode == 0)
        exitCode = 1;
    return exitCode;
}
}  // namespace

int RunGame(const RunOptions& given) {
    if (given.listBackups || !given.restoreSave.empty()) return SaveBackupsCommand(given);
    auto opened = OpenRun(given);
    if (!opened) {
        std::fprintf(stderr, "stillfire: %s\n", opened.error().c_str());
        return 1;
    }
    RunOpening& run = *opened;
    RunStats stats;
    stats.seed = run.options.seed;
    int exitCode = 0;
    {
        game::GameSession session(run.settings, run.store.get());
        engine::World& world = session.world();
        if (run.audio) world.SetAudio(run.audio.get());
        SessionParts parts;
        if (engine::Status started = StartSession(run, world, parts); !started) {
            std::fprintf(stderr, "stillfire: %s\n", started.error().c_str());
            return 1;
        }
        RunWatchers watch(run.options.countAllocations);
        exitCode = PlayFrames(run, world, parts, watch, stats);
        exitCode = FinishRun(run, world, parts, watch, stats, exitCode);
        run.store->Checkpoint();
        parts.renderer.reset();
    }
    engine::Rumble::Shared().CloseDevice();
    return exitCode;
}

}  // namespace app
