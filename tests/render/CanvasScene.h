#pragma once
// A small scene for the flat passes: the offscreen window, a world whose sprites come from a
// chosen folder, the renderer and a canvas filling the window; pixels are read back with the
// origin bottom left, as the interface places them.
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace render_test {

class CanvasScene : public ::testing::Test {
protected:
    // The window and the world; the renderer follows with AttachCanvas.
    void OpenWorld(const std::filesystem::path& generatedRoot) {
        ASSERT_TRUE(OpenWindow(window));
        world = std::make_unique<engine::World>(engine::WorldSettings{STILLFIRE_CONTENT_DIR, generatedRoot, 1});
        size = window->drawableSize();
    }
    void AttachCanvas(const engine::RenderSettings& settings = {}) {
        ASSERT_TRUE(AttachRenderer(*world, *window, renderer, settings));
        canvasObject = &world->CreateObject("Canvas");
        canvasObject->AddComponent<engine::Canvas>().SetScreenSize(float(size.x), float(size.y));
    }
    void TearDown() override {
        renderer.reset();  // before the World it is registered with
        world.reset();
        window.reset();
    }

    // An element of the canvas with its lower left at `at` and its size `extent`, canvas units.
    engine::GameObject& PlaceElement(const char* name, glm::vec2 at, glm::vec2 extent) {
        engine::GameObject& o = world->CreateObject(name, canvasObject);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = at;
        rt.sizeDelta = extent;
        return o;
    }

    void Draw() {
        renderer->Render(*world);
        renderer->ReadPixels(pixels);
    }
    glm::ivec3 PixelAt(int x, int y) const {
        const size_t i = (size_t(size.y - 1 - y) * size_t(size.x) + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static bool Near(glm::ivec3 a, glm::vec4 b, int tolerance = 3) {
        const glm::ivec3 e(glm::round(glm::vec3(b) * 255.0f));
        return glm::all(glm::lessThanEqual(glm::abs(a - e), glm::ivec3(tolerance)));
    }
    // How many pixels of a screen rectangle are (about) this colour.
    int CountNear(glm::ivec2 lo, glm::ivec2 hi, glm::vec4 color, int tolerance = 3) const {
        int n = 0;
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) n += Near(PixelAt(x, y), color, tolerance);
        return n;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Renderer> renderer;
    engine::GameObject* canvasObject = nullptr;
    std::vector<uint8_t> pixels;
    glm::ivec2 size{0};
};

}  // namespace render_test
