#pragma once
// What every render test starts with: the offscreen window (a real GL context, no display) and
// a renderer for its world, sized to the window's drawable.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace render_test {

inline ::testing::AssertionResult OpenWindow(std::unique_ptr<engine::Window>& window) {
    auto opened = engine::Window::Open({});
    if (!opened) return ::testing::AssertionFailure() << opened.error();
    window = std::move(*opened);
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult AttachRenderer(engine::World& world, const engine::Window& window,
                                                 std::unique_ptr<engine::Renderer>& renderer,
                                                 const engine::RenderSettings& settings = {}) {
    auto made = engine::Renderer::Create(world, window.isGles(), settings);
    if (!made) return ::testing::AssertionFailure() << made.error();
    renderer = std::move(*made);
    renderer->SetViewport(window.drawableSize());
    return ::testing::AssertionSuccess();
}

}  // namespace render_test
