#pragma once
// An offscreen window (a real GL context on Mesa, no display) and a renderer for a benchmark's
// world; on failure the benchmark is skipped with the reason and nullptr comes back.
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace bench {

inline std::unique_ptr<engine::Window> OpenOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto opened = engine::Window::Open({});
    if (!opened.ok()) {
        state.SkipWithError(opened.error().c_str());
        return nullptr;
    }
    return std::move(*opened);
}

// A renderer registered with `world`, its viewport the window's drawable size.
inline std::unique_ptr<engine::Renderer> AttachRenderer(benchmark::State& state, engine::World& world,
                                                        const engine::Window& window) {
    auto made = engine::Renderer::Create(world, window.isGles());
    if (!made.ok()) {
        state.SkipWithError(made.error().c_str());
        return nullptr;
    }
    std::unique_ptr<engine::Renderer> renderer = std::move(*made);
    renderer->SetViewport(window.drawableSize());
    return renderer;
}

}  // namespace bench
