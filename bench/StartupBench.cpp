// From nothing to the first drawn frame of the interactive start screen, as the program
// starts: the offscreen window and its GL context, the save, the World with the game's
// modules, the renderer, the loading scene, the main scene it loads (tables, templates, every
// sound decoded on the audio device's worker, the first mini level and its navmesh) and the
// frames until the start screen is drawn and finished. The load runs as in fixed-step runs,
// all in one frame; a player's window spreads the same work over frames of 12 ms so the bar
// moves. Every iteration starts cold in-process (the files are in the page cache, as on a
// second launch; the GL driver stays loaded, so the whole process costs more: see
// scripts/bench-startup.sh, which times the real program from its launch).
//   stillfire_bench --benchmark_filter=Startup
// Budget: under 0.35 s to an interactive start screen, whole process.
//
// BM_StartupPhases times the same way one piece at a time, each as a counter in milliseconds:
// SDL's video, the window with its GL context, the renderer (shaders, font), the first clear
// presented, the main scene's parse, every sound decoded on this thread, the loading and start
// screens' sprites packed (the first atlas page included), and what is left from the loading
// scene to the start screen's first frame with all of that done.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteTextures.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "game/core/GameSession.h"
#include "engine/ui/Image.h"
#include "game/ui/UIManager.h"

namespace {

bool StartScreenShown() {
    const game::UIManager* ui = game::UIManager::instance;
    return ui && ui->StartUI && ui->StartUI->activeInHierarchy();
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        auto window = engine::Window::Open({});
        if (!window) {
            state.SkipWithError(window.error().c_str());
            return;
        }
        auto audio = engine::AudioDevice::Open();
        if (!audio) {
            state.SkipWithError(audio.error().c_str());
            return;
        }
        {
            game::GameSession session(game::GameSession::ContentSettings());
            engine::World& world = session.world();
            world.SetAudio(audio->get());
            auto renderer = engine::Renderer::Create(world, (*window)->isGles());
            if (!renderer) {
                state.SkipWithError(renderer.error().c_str());
                return;
            }
            (*renderer)->SetViewport((*window)->drawableSize());
            if (!world.LoadScene("Loading")) {
                state.SkipWithError("the loading scene does not load");
                return;
            }
            int frames = 0;
            while (!StartScreenShown() && frames < 600 && !world.quitRequested()) {
                world.Frame(1.0f / 60);
                ++frames;
            }
            world.Frame(1.0f / 60);  // the start screen's first drawn frame
            engine::gl::Finish();
            state.counters["frames"] = frames + 1;
            state.PauseTiming();  // tearing down is not part of starting
            renderer->reset();
        }
        audio->reset();
        window->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The pictures of a template's images, each once.
void SpritesOf(const engine::GameObject& object, std::vector<std::string>& out) {
    if (const auto* image = object.GetComponent<engine::Image>(); image && !image->sprite.empty())
        if (std::find(out.begin(), out.end(), image->sprite) == out.end()) out.push_back(image->sprite);
    for (size_t i = 0; i < object.childCount(); ++i) SpritesOf(*object.child(i), out);
}

void BM_StartupPhases(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    using Clock = std::chrono::steady_clock;
    auto time = [](Clock::time_point& from) {
        const Clock::time_point now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - from).count();
        from = now;
        return ms;
    };
    const char* kPhases[] = {"sdl_ms",     "window_gl_ms", "renderer_ms", "first_clear_ms",
                             "parse_ms",   "sounds_ms",    "sprites_ms",  "frames_ms"};
    std::vector<double> sums(std::size(kPhases), 0.0);
    for (auto _ : state) {
        Clock::time_point at = Clock::now();
        size_t phase = 0;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        sums[phase++] += time(at);
        auto window = engine::Window::Open({});
        if (!window) {
            state.SkipWithError(window.error().c_str());
            return;
        }
        sums[phase++] += time(at);
        auto audio = engine::AudioDevice::Open();
        if (!audio) {
            state.SkipWithError(audio.error().c_str());
            return;
        }
        {
            game::GameSession session(game::GameSession::ContentSettings());
            engine::World& world = session.world();
            world.SetAudio(audio->get());
            time(at);  // the save and the World are not start-up's to speed up here
            auto renderer = engine::Renderer::Create(world, (*window)->isGles());
            if (!renderer) {
                state.SkipWithError(renderer.error().c_str());
                return;
            }
            (*renderer)->SetViewport((*window)->drawableSize());
            sums[phase++] += time(at);
            engine::gl::ClearColor(0, 0, 0, 1);
            engine::gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            (*window)->SwapBuffers();
            engine::gl::Finish();
            sums[phase++] += time(at);
            auto main = world.resources().LoadTemplate("Main");
            auto loading = world.resources().LoadTemplate("Loading");
            auto start = world.resources().LoadTemplate("UI/StartUI");
            if (!main || !loading || !start) {
                state.SkipWithError("the main, loading or start screen's template does not load");
                return;
            }
            sums[phase++] += time(at);
            const engine::Resources& resources = world.resources();
            for (const auto& entry :
                 std::filesystem::directory_iterator(resources.generatedRoot() / "audio"))
                (void)(*audio)->LoadClip(entry.path());
            sums[phase++] += time(at);
            std::vector<std::string> sprites;
            SpritesOf(**loading, sprites);
            SpritesOf(**start, sprites);
            engine::SpriteTextures textures(resources.generatedRoot());
            for (const std::string& sprite : sprites) textures.Get(sprite, **start);
            engine::gl::Finish();
            sums[phase++] += time(at);
            if (!world.LoadScene("Loading")) {
                state.SkipWithError("the loading scene does not load");
                return;
            }
            int frames = 0;
            while (!StartScreenShown() && frames < 600 && !world.quitRequested()) {
                world.Frame(1.0f / 60);
                ++frames;
            }
            engine::gl::Finish();
            sums[phase++] += time(at);
            state.PauseTiming();
            renderer->reset();
        }
        audio->reset();
        window->reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        state.ResumeTiming();
    }
    for (size_t i = 0; i < sums.size(); ++i) state.counters[kPhases[i]] = sums[i] / double(state.iterations());
}
BENCHMARK(BM_StartupPhases)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
