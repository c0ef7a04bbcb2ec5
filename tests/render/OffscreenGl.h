#pragma once
// What every render test starts with: the offscreen window (a real GL context, no display) and
// a renderer for its world, sized to the window's drawable.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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

// An empty world over the game's content with a renderer and a camera tagged "MainCamera"
// (looking along +z from `eye`): the start of every test of a single pass.
inline ::testing::AssertionResult OpenEmptyWorld(const engine::Window& window, std::unique_ptr<engine::World>& world,
                                                 std::unique_ptr<engine::Renderer>& renderer,
                                                 engine::GameObject*& camera, glm::vec3 eye) {
    engine::WorldSettings settings;
    settings.contentRoot = STILLFIRE_CONTENT_DIR;
    world = std::make_unique<engine::World>(settings);
    if (auto attached = AttachRenderer(*world, window, renderer); !attached) return attached;
    camera = &world->CreateObject("Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition(eye);
    return ::testing::AssertionSuccess();
}

}  // namespace render_test
