// A part's MeshPart shape decides its silhouette; templates name shapes by word.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenGl.h"

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPart.h"
#include "engine/render/Renderer.h"

namespace {

// Draws one shape at a time in a near-empty offscreen world and samples a single pixel to tell its
// outline, then parses small templates to check how shape words are read. SetUp builds the window,
// world, renderer and camera that both tests use. Each silhouette check creates a part, draws it,
// reads the picture back and removes the part, so several shapes can be checked in one test.
class MeshPartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::OpenWindow(window));
        engine::GameObject* camera = nullptr;
        // The eye at z = -3 is 2.5 units from the box's front face at z = -0.5; CornerIsCovered
        // repeats that 2.5, so the two must change together.
        ASSERT_TRUE(render_test::OpenEmptyWorld(*window, world, renderer, camera, {0, 0, -3}));
    }
    void TearDown() override {
        // The renderer goes before the world it was created for, and the window with the GL
        // context goes last.
        renderer.reset();
        world.reset();
        window.reset();
    }
    // Draws a unit part of `shape` at the origin; true when the pixel where the box's front
    // corner direction (0.45, 0.45, -0.5) lands is the part's red.
    bool CornerIsCovered(engine::MeshShape shape) {
        engine::GameObject& part = world->CreateObject("Part");
        part.AddComponent<engine::Material>().color = {1, 0, 0, 1};
        part.AddComponent<engine::MeshPart>().shape = shape;
        world->Frame(0.02f);
        std::vector<uint8_t> rgba;
        renderer->ReadPixels(rgba);
        world->Destroy(&part);
        // A frame without the part, so the next shape is not drawn together with this one.
        world->Frame(0.02f);
        const glm::ivec2 size = renderer->viewport();
        // 60 degree vertical field of view, the corner 2.5 units ahead of the camera.
        const float halfHeight = 2.5f * std::tan(glm::radians(30.0f));
        const float halfWidth = halfHeight * float(size.x) / float(size.y);
        // On a 540 x 960 viewport halfWidth is about 0.81, which gives 419 - 2 = 417.
        const int x = int((0.45f / halfWidth + 1.0f) * 0.5f * float(size.x)) - 2;  // a little inside
        const int y = int((1.0f - 0.45f / halfHeight) * 0.5f * float(size.y)) + 2;
        const size_t i = (size_t(y) * size_t(size.x) + size_t(x)) * 4;
        const size_t centre = (size_t(size.y / 2) * size_t(size.x) + size_t(size.x / 2)) * 4;
        // Without this check a sphere or cylinder that was not drawn at all would pass as an
        // uncovered corner.
        EXPECT_GT(rgba[centre], 100) << "the part is not drawn at the centre";
        EXPECT_LT(rgba[centre + 1], 30);
        return rgba[i] > 100 && rgba[i + 1] < 30;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(MeshPartTest, OnlyTheBoxFillsItsCorners) {
    // The box proves that the sampled pixel can be red, which gives the two false results below
    // their meaning.
    EXPECT_TRUE(CornerIsCovered(engine::MeshShape::Box));
    EXPECT_FALSE(CornerIsCovered(engine::MeshShape::Sphere));
    EXPECT_FALSE(CornerIsCovered(engine::MeshShape::Cylinder));  // its round edge misses the corner ray
}

TEST_F(MeshPartTest, TemplatesNameTheShape) {
    auto good = engine::TemplateLoader::FromText(
        R"({"name":"A","components":[{"type":"MeshPart","shape":"cylinder"}]})", "prefabs/T.json", world->resources());
    ASSERT_TRUE(good.ok()) << good.error();
    EXPECT_EQ((*good)->GetComponent<engine::MeshPart>()->shape, engine::MeshShape::Cylinder);
    auto bad = engine::TemplateLoader::FromText(R"({"name":"A","components":[{"type":"MeshPart","shape":"cone"}]})",
                                                "prefabs/T.json", world->resources());
    ASSERT_FALSE(bad.ok());
    // The whole message is compared, so a new shape word or another wording has to be changed here
    // too.
    EXPECT_EQ(bad.error(),
              "prefabs/T.json: object \".\": component \"MeshPart\": field \"shape\" must be \"box\", \"cylinder\", \"sphere\" or \"wedge\"");
}

}  // namespace
