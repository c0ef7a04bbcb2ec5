// From nothing to the first drawn frame of the interactive start screen, as the program
// starts: the offscreen window and its GL context, the save, the World with the game's
// modules, the renderer, the loading scene, the main scene it loads (tables, templates, every
// sound decoded, the first mini level and its navmesh) and the frames until the start screen
// is drawn and finished. The load runs as in fixed-step runs, all in one frame; a player's
// window spreads the same work over frames of 12 ms so the bar moves. Every iteration starts cold in-process (the files are in the
// page cache, as on a second launch).
//   stillfire_bench --benchmark_filter=Startup
// Budget: under 0.5 s to an interactive start screen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "game/core/GameSession.h"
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
        {
            game::GameSession session(game::GameSession::ContentSettings());
            engine::World& world = session.world();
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
        window->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
