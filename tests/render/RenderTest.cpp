// The main scene's first mini level drawn offscreen with a fixed seed and frame time.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenGl.h"

#include "game/core/Layers.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "level/MainSceneFixture.h"

namespace {

// Runs the main scene for a set number of frames, copies the last picture into memory and checks
// it by its colours rather than against a stored image. RenderFrames fills both the pixels and the
// size that PixelAt indexes with, so it has to come first in a test. One test checks for a drawn,
// opaque room with the floor at its centre, the other that drawing twice gives identical bytes.
class RenderTest : public testing_support::MainSceneFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::OpenWindow(window));
        MainSceneFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so it is checked here
        // before the world is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(render_test::AttachRenderer(*world, *window, renderer));
    }
    void TearDown() override {
        renderer.reset();  // before the World it is registered with
        MainSceneFixture::TearDown();
        window.reset();
    }
    glm::ivec3 PixelAt(int x, int y) const {
        const size_t i = (size_t(y) * size_t(size.x) + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    void RenderFrames(int count) {
        Frames(count);
        size = renderer->viewport();
        renderer->ReadPixels(pixels);
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::vector<uint8_t> pixels;
    glm::ivec2 size{0};
};

TEST_F(RenderTest, DrawsTheFirstRoomWithItsFloorAtTheCentre) {
    RenderFrames(30);
    ASSERT_EQ(size, glm::ivec2(540, 960));
    ASSERT_EQ(pixels.size(), size_t(540) * 960 * 4);
    EXPECT_GT(renderer->drawCalls(), 0);  // batched: a handful of calls draw the whole room

    std::set<uint32_t> colours;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_EQ(pixels[i + 3], 255) << "alpha at byte " << i;
        // Stops at the first bad pixel; otherwise a wrong alpha could report up to 518400
        // failures.
        if (pixels[i + 3] != 255) break;
        colours.insert(uint32_t(pixels[i]) << 16 | uint32_t(pixels[i + 1]) << 8 | pixels[i + 2]);
    }
    EXPECT_GT(colours.size(), 8u) << "the picture is (almost) one flat colour";

    // The expected colour comes from the renderer's own layer colour and shading for an upward
    // normal, so it follows a change of either.
    const glm::vec3 floor = engine::Renderer::Shade(engine::Renderer::LayerColor(game::Layer::Ground, true), {0, 1, 0});
    const glm::ivec3 expected = glm::ivec3(glm::round(floor * 255.0f));
    const glm::ivec3 centre = PixelAt(size.x / 2, size.y / 2);
    // Each channel may be off by 2: an expected 100 accepts 98 to 102.
    EXPECT_LE(glm::abs(centre - expected).x, 2) << centre.x << "," << centre.y << "," << centre.z;
    EXPECT_LE(glm::abs(centre - expected).y, 2);
    EXPECT_LE(glm::abs(centre - expected).z, 2);
}

TEST_F(RenderTest, SameSceneGivesTheSamePicture) {
    RenderFrames(10);
    // A copy, because the second ReadPixels overwrites the member.
    const std::vector<uint8_t> first = pixels;
    // No simulation between the two: drawing again must not change a pixel.
    renderer->Render(*world);
    renderer->ReadPixels(pixels);
    EXPECT_TRUE(first == pixels);
}

}  // namespace
