// Drawing the busiest fight on Mesa with no display: the thirty-enemy fight of
// tests/support/BusyFightScene.h, in the game's default 540 x 960 window, every pass the renderer has.
// gl::Finish ends each timed frame, so the GPU's (llvmpipe's) work is counted too.
//   stillfire_bench --benchmark_filter=Render
// Counters: draw calls per frame (target: under about 150, all passes), heap allocations per
// frame (0 after warm-up); for the opaque world's pass alone also its part instances, the still
// level boxes in its baked batch and how often the batch was baked again (0 in steady play).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "tests/support/BusyFightScene.h"
#include "engine/platform/Window.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"

namespace {

// The window (its GL context), the fight, and the renderer drawing it.
struct RenderedFight {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<support::BusyFight> fight;
    std::unique_ptr<engine::Renderer> renderer;
    std::string error;

    RenderedFight() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a real GL context on Mesa, no display needed
        auto opened = engine::Window::Open({});
        if (!opened) {
            error = opened.error();
            return;
        }
        window = std::move(*opened);
        fight = std::make_unique<support::BusyFight>();
        if (!fight->error.empty()) {
            error = fight->error;
            return;
        }
        auto made = engine::Renderer::Create(*fight->scene.world, window->isGles());
        if (!made) {
            error = made.error();
            return;
        }
        renderer = std::move(*made);
        renderer->SetViewport(window->drawableSize());
        // Warm the renderer's buffers up to the fight's size.
        for (int i = 0; i < 10; ++i) fight->scene.world->Frame(support::kBusyFightFrame);
        engine::gl::Finish();
    }
    ~RenderedFight() {
        renderer.reset();  // before the World it is registered with
        fight.reset();
        window.reset();
    }
};

void Report(benchmark::State& state, const RenderedFight& r, const bench::AllocationMark& before) {
    bench::ReportAllocationsPerIteration(state, before);
    state.counters["draw_calls"] = r.renderer->drawCalls();
    state.counters["chasing"] = r.fight->Chasing();
}

void BM_RenderBusyFight(benchmark::State& state) {
    RenderedFight r;
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    engine::World& world = *r.fight->scene.world;
    const bench::AllocationMark before = bench::MarkAllocations();
    for (auto _ : state) {
        r.renderer->Render(world);
        engine::gl::Finish();
    }
    Report(state, r, before);
}
BENCHMARK(BM_RenderBusyFight)->Unit(benchmark::kMicrosecond);

// The opaque world's pass alone (shadow map and colour), as the renderer calls it for the same
// camera, with the buffers cleared as a frame clears them.
void BM_RenderBusyFightScenePass(benchmark::State& state) {
    RenderedFight r;
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    auto made = engine::SceneRenderer::Create(r.window->isGles());
    if (!made) {
        state.SkipWithError(made.error().c_str());
        return;
    }
    engine::SceneRenderer& scene = **made;
    engine::World& world = *r.fight->scene.world;
    const engine::FrameView frame = r.renderer->lastFrame();
    int calls = 0;
    scene.Draw(world, frame, calls);  // bakes the level once
    const int rebuildsBefore = scene.staticRebuilds();
    const bench::AllocationMark before = bench::MarkAllocations();
    bench::TraceNextAllocations();
    for (auto _ : state) {
        engine::gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        calls = 0;
        scene.Draw(world, frame, calls);
        engine::gl::Finish();
    }
    bench::ReportAllocationsPerIteration(state, before);
    state.counters["draw_calls"] = calls;
    state.counters["instances"] = scene.partInstances();
    state.counters["static_boxes"] = scene.staticBoxes();
    state.counters["rebakes"] = scene.staticRebuilds() - rebuildsBefore;
}
BENCHMARK(BM_RenderBusyFightScenePass)->Unit(benchmark::kMicrosecond);

// The whole frame: game logic, physics and drawing.
void BM_RenderBusyFightWithGame(benchmark::State& state) {
    RenderedFight r;
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    engine::World& world = *r.fight->scene.world;
    const bench::AllocationMark before = bench::MarkAllocations();
    bench::TraceNextAllocations();
    for (auto _ : state) {
        world.Frame(support::kBusyFightFrame);
        engine::gl::Finish();
    }
    Report(state, r, before);
}
BENCHMARK(BM_RenderBusyFightWithGame)->Unit(benchmark::kMicrosecond);

}  // namespace
