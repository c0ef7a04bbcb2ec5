// The opaque world on the offscreen driver: still level boxes baked into one draw and baked
// again only when they change, see-through parts blended in depth order, walls fading while
// they hide the focus, pictures that lie on the floor only, the sun's shadow and the wedge shape.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenGl.h"

#include "engine/animation/Tint.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPart.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SeeThroughFocus.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Layers.h"

namespace {

namespace Layer = game::Layer;

class SceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::OpenWindow(window));
        ASSERT_TRUE(render_test::OpenEmptyWorld(*window, world, renderer, camera, {0, 0, 0}));
        LookDownFrom(12.0f);
    }
    void TearDown() override {
        renderer.reset();
        world.reset();
        window.reset();
    }

    void LookDownFrom(float height) {
        camera->transform().SetPosition({0, height, 0});
        camera->transform().SetEulerAngles({90, 0, 0});
    }
    // A level root with `count` still floor boxes side by side along x, 1 x 1 each, tops at y = 0.
    engine::GameObject& Floor(int count, float width = 1.0f) {
        engine::GameObject& level = world->CreateObject("Level");
        for (int i = 0; i < count; ++i) {
            engine::GameObject& cell = world->CreateObject("Cell", &level);
            cell.SetLayer(Layer::Ground);
            cell.transform().SetLocalPosition({float(i) - float(count - 1) * 0.5f, -0.5f, 0});
            cell.AddComponent<engine::BoxCollider>().size = {width, 1, 20};
        }
        return level;
    }
    engine::GameObject& Part(const glm::vec3& position, const glm::vec3& scale, const glm::vec4& color,
                             engine::MeshShape shape = engine::MeshShape::Box) {
        engine::GameObject& part = world->CreateObject("Part");
        part.transform().SetPosition(position);
        part.transform().SetLocalScale(scale);
        part.AddComponent<engine::Material>().color = color;
        part.AddComponent<engine::MeshPart>().shape = shape;
        return part;
    }
    void Render() {
        world->Frame(0.02f);
        renderer->ReadPixels(pixels);
        // STILLFIRE_RENDER_DUMP=<folder/> keeps each test's last picture, to look at.
        if (const char* dump = std::getenv("STILLFIRE_RENDER_DUMP")) {
            const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
            (void)engine::WritePng(std::string(dump) + name + ".png", renderer->viewport().x, renderer->viewport().y, pixels);
        }
    }
    // The picture's colour where a world point lands (rows from the top, as ReadPixels gives).
    glm::ivec3 ColourAt(const glm::vec3& worldPoint) const {
        const glm::vec4 clip = renderer->lastFrame().viewProj * glm::vec4(worldPoint, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::ivec2 size = renderer->viewport();
        const int x = int((ndc.x * 0.5f + 0.5f) * float(size.x));
        const int y = int((0.5f - ndc.y * 0.5f) * float(size.y));
        EXPECT_TRUE(x >= 0 && y >= 0 && x < size.x && y < size.y) << "off the picture: " << x << "," << y;
        const size_t i = (size_t(std::clamp(y, 0, size.y - 1)) * size_t(size.x) + size_t(std::clamp(x, 0, size.x - 1))) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static glm::ivec3 Bytes(const glm::vec3& c) { return glm::ivec3(glm::round(c * 255.0f)); }
    static glm::ivec3 LitFloor() {
        return Bytes(engine::Renderer::Shade(engine::Renderer::LayerColor(Layer::Ground, true), {0, 1, 0}));
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Renderer> renderer;
    engine::GameObject* camera = nullptr;
    std::vector<uint8_t> pixels;
};

testing::AssertionResult Near(const glm::ivec3& actual, const glm::ivec3& expected) {
    const glm::ivec3 d = glm::abs(actual - expected);
    if (d.x <= 3 && d.y <= 3 && d.z <= 3) return testing::AssertionSuccess() << "is near " << expected.x << "," << expected.y << "," << expected.z;
    return testing::AssertionFailure() << actual.x << "," << actual.y << "," << actual.z << " is not near " << expected.x << ","
                                       << expected.y << "," << expected.z;
}

TEST_F(SceneRenderTest, StillLevelDrawsInTheSameFewCallsWhateverItsBoxCount) {
    int callsForOne = -1;
    for (int count : {1, 40, 400}) {
        engine::GameObject& level = Floor(count, 0.05f);
        Render();
        if (callsForOne < 0) callsForOne = renderer->drawCalls();
        EXPECT_EQ(renderer->drawCalls(), callsForOne) << count << " boxes";
        world->Destroy(&level);
        world->Frame(0.02f);
    }
    EXPECT_GT(callsForOne, 0);
    EXPECT_LE(callsForOne, 3);  // the shadow pass, and the colour pass's floor tops and the rest
}

// The batch is baked again only when its boxes change: another level, a collider turned off;
// a box carried by a simulated body is drawn on its own and moves without a rebake.
TEST_F(SceneRenderTest, BatchIsBakedAgainOnlyWhenTheStillBoxesChange) {
    auto made = engine::SceneRenderer::Create(window->isGles());
    ASSERT_TRUE(made.ok()) << made.error();
    engine::SceneRenderer& scene = **made;
    int calls = 0;
    auto drawScene = [&] { scene.Draw(*world, renderer->lastFrame(), calls); };

    engine::GameObject* level = &Floor(10);
    Render();
    drawScene();
    ASSERT_EQ(scene.staticBoxes(), 10);
    const int baked = scene.staticRebuilds();
    for (int i = 0; i < 5; ++i) {
        world->Frame(0.02f);
        drawScene();
    }
    EXPECT_EQ(scene.staticRebuilds(), baked) << "steady frames must reuse the baked batch";

    // A crate standing at the centre, pushed by physics: drawn every frame, never baked.
    engine::GameObject& crate = world->CreateObject("Crate");
    crate.AddComponent<engine::RigidBody>();
    engine::GameObject& crateBox = world->CreateObject("Box", &crate);
    crateBox.SetLayer(Layer::Cover);
    crateBox.AddComponent<engine::BoxCollider>().size = {1, 1, 1};
    crate.transform().SetPosition({0, 0.5f, 0});
    Render();
    drawScene();
    EXPECT_FALSE(Near(ColourAt({0, 1, 0}), LitFloor()));
    crate.transform().SetPosition({3, 0.5f, 0});
    Render();
    drawScene();
    EXPECT_FALSE(Near(ColourAt({3, 1, 0.2f}), LitFloor()));
    EXPECT_EQ(scene.staticRebuilds(), baked);
    world->Destroy(&crate);

    // Turning one floor cell's collider off leaves a hole in the picture.
    level->child(5)->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    Render();
    drawScene();
    EXPECT_EQ(scene.staticBoxes(), 9);
    EXPECT_EQ(scene.staticRebuilds(), baked + 1);
    const glm::vec3 holeAt{level->child(5)->transform().position().x, 0, 0.3f};
    EXPECT_FALSE(Near(ColourAt(holeAt), LitFloor()));

    // Another mini level in its place: a wall where the floor was.
    world->Destroy(level);
    engine::GameObject& next = world->CreateObject("Next");
    engine::GameObject& wall = world->CreateObject("Wall", &next);
    wall.SetLayer(Layer::Wall);
    wall.AddComponent<engine::BoxCollider>().size = {4, 3, 4};
    wall.transform().SetPosition({0, 1.5f, 0});
    Render();
    const int callsBefore = calls;
    drawScene();
    EXPECT_EQ(scene.staticBoxes(), 1);
    EXPECT_EQ(scene.staticRebuilds(), baked + 2);
    EXPECT_LE(calls - callsBefore, 2);
    const glm::ivec3 wallTop = Bytes(engine::Renderer::Shade(engine::Renderer::LayerColor(Layer::Wall, true), {0, 1, 0}));
    EXPECT_TRUE(Near(ColourAt({0.3f, 3, 0.3f}), wallTop));
}

// A part's colour: the hit flash whitens it, a tint multiplies in, both on the instance's own
// material; three parts side by side, drawn in one instanced call.
TEST_F(SceneRenderTest, HitFlashWhitensAndTintMultipliesEachPartOnItsOwn) {
    struct Case {
        float x;
        glm::vec4 color;
        float flash;
        glm::vec4 tint;  // alpha 0: no Tint
        glm::vec3 expected;
    };
    const Case cases[] = {
        {-2.5f, {0.2f, 0.4f, 0.8f, 1}, 0.0f, {0, 0, 0, 0}, {0.2f, 0.4f, 0.8f}},
        {0.0f, {0.2f, 0.4f, 0.8f, 1}, 0.5f, {0, 0, 0, 0}, {0.6f, 0.7f, 0.9f}},
        {2.5f, {0.2f, 0.4f, 0.8f, 1}, 0.0f, {1, 0.5f, 0.25f, 1}, {0.2f, 0.2f, 0.2f}},
    };
    for (const Case& c : cases) {
        engine::GameObject& part = Part({c.x, 0, 0}, {1.5f, 1, 1.5f}, c.color);
        part.GetComponent<engine::Material>()->SetFloat("_GitHitSW", c.flash);
        if (c.tint.a > 0) part.AddComponent<engine::Tint>().color = c.tint;
    }
    Render();
    for (const Case& c : cases)
        EXPECT_TRUE(Near(ColourAt({c.x + 0.2f, 0.5f, 0.2f}), Bytes(engine::Renderer::Shade(c.expected, {0, 1, 0})))) << "part at x " << c.x;
}

TEST_F(SceneRenderTest, SeeThroughPartsBlendOverTheFloorNearestLast) {
    Floor(1, 20.0f);
    // Created nearest first, so drawing in walk order would put the far one on top.
    Part({0, 4, 0}, {2, 0.1f, 2}, {0, 0, 1, 0.5f});
    Part({0, 2, 0}, {2, 0.1f, 2}, {1, 0, 0, 0.5f});
    Part({0, 2, 3.5f}, {1, 0.1f, 1}, {1, 0, 0, 0.5f});
    Render();
    const glm::vec3 floor = engine::Renderer::Shade(engine::Renderer::LayerColor(Layer::Ground, true), {0, 1, 0});
    const glm::vec3 red = engine::Renderer::Shade({1, 0, 0}, {0, 1, 0}), blue = engine::Renderer::Shade({0, 0, 1}, {0, 1, 0});
    // One red layer (its top face only) over the floor: half of each.
    EXPECT_TRUE(Near(ColourAt({0.2f, 2.05f, 3.6f}), Bytes(0.5f * red + 0.5f * floor)));
    // Blue over red over the floor: the nearer layer weighs most.
    EXPECT_TRUE(Near(ColourAt({0.2f, 4.05f, 0.2f}), Bytes(0.5f * blue + 0.25f * red + 0.25f * floor)));
}

// A wall and a cover block over the focus (a red figure on the floor, seen from above) fade
// while they hide it, smoothly, so the figure shows through; a block of another layer and a
// wall beside the line stay whole; once the figure has walked out from under them they come
// back whole and go back into the still batch.
TEST_F(SceneRenderTest, WallsBetweenTheEyeAndTheFocusFadeWhileTheyHideIt) {
    Floor(1, 20.0f);
    engine::GameObject& figure = Part({0, 0.5f, 0}, {0.6f, 1, 0.6f}, {1, 0, 0, 1});
    engine::SeeThroughFocus& focus = figure.AddComponent<engine::SeeThroughFocus>();
    focus.layers = (1 << Layer::Wall) | (1 << Layer::Cover);
    focus.points = {{0, 0, 0}};
    focus.alpha = 0.25f;
    focus.fadeSeconds = 0.1f;
    auto block = [&](int layer, const glm::vec3& at) -> engine::GameObject& {
        engine::GameObject& b = world->CreateObject("Block");
        b.SetLayer(layer);
        b.AddComponent<engine::BoxCollider>().size = {1.2f, 0.5f, 1.2f};
        b.transform().SetPosition(at);
        return b;
    };
    block(Layer::Wall, {0, 3, 0});
    block(Layer::Cover, {0, 5, 0});
    block(Layer::Ground, {0, 7, 0});  // not a layer of the focus: it hides the figure
    block(Layer::Wall, {1.8f, 3, 0});  // beside the line
    const glm::vec3 top = engine::Renderer::Shade(engine::Renderer::LayerColor(Layer::Wall, true), {0, 1, 0});

    // Without the ground block, the figure shows through both faded blocks.
    world->Destroy(world->root(world->rootCount() - 2));
    Render();
    EXPECT_EQ(renderer->scene().fadedBoxes(), 2);
    const glm::ivec3 first = ColourAt({0.2f, 0, 0.2f});
    for (int i = 0; i < 10; ++i) Render();
    const glm::ivec3 faded = ColourAt({0.2f, 0, 0.2f});
    EXPECT_GT(faded.r, first.r + 20) << "the fade is gradual: the first frame is only a little see-through";
    EXPECT_GT(faded.r, faded.g + 60) << "the red figure shows through";
    EXPECT_TRUE(Near(ColourAt({1.9f, 3.25f, 0.2f}), Bytes(top))) << "the wall beside the line stays whole";

    // The figure walks out from under them: both come back whole, into the batch again.
    figure.transform().SetPosition({0, 0.5f, -4});
    for (int i = 0; i < 10; ++i) Render();
    EXPECT_EQ(renderer->scene().fadedBoxes(), 0);
    EXPECT_EQ(renderer->scene().staticBoxes(), 4);
    EXPECT_TRUE(Near(ColourAt({0.2f, 5.25f, 0.2f}), Bytes(engine::Renderer::Shade(engine::Renderer::LayerColor(Layer::Cover, true), {0, 1, 0}))));

    // A block of a layer the focus does not name keeps hiding it.
    figure.transform().SetPosition({0, 0.5f, 0});
    block(Layer::Ground, {0, 7, 0});
    for (int i = 0; i < 10; ++i) Render();
    EXPECT_EQ(renderer->scene().fadedBoxes(), 2);
    EXPECT_TRUE(Near(ColourAt({0.2f, 0, 0.2f}), Bytes(engine::Renderer::Shade(engine::Renderer::LayerColor(Layer::Ground, true), {0, 1, 0}))));

    // Given a width across the view (a bar over the head), the wall beside the line fades too.
    focus.widths = {3.4f};
    for (int i = 0; i < 10; ++i) Render();
    EXPECT_EQ(renderer->scene().fadedBoxes(), 3);

    // Once every fade has been seen, walking out and back in takes nothing from the heap.
    const bool wasCounting = engine::AllocationCounter::counting();
    engine::AllocationCounter::SetCounting(true);
    const uint64_t before = engine::AllocationCounter::HeapAllocations();
    for (const glm::vec3& at : {glm::vec3(0, 0.5f, -4), glm::vec3(0, 0.5f, 0)}) {
        figure.transform().SetPosition(at);
        for (int i = 0; i < 10; ++i) {
            world->Frame(0.02f);
            renderer->ReadPixels(pixels);
        }
    }
    EXPECT_EQ(engine::AllocationCounter::HeapAllocations() - before, 0u);
    engine::AllocationCounter::SetCounting(wasCounting);
}

// A ring lying on the floor only (the aim ring) over a platform's edge, a wall standing in it
// and a faded wall over it: it shows on the platform's top and through the faded wall, never
// over the void beside the platform nor on the wall's top; a picture not marked shows over the
// void as before.
TEST_F(SceneRenderTest, PicturesOnTheFloorOnlyShowWhereTheFloorIsWhatTheEyeSees) {
    engine::GameObject& platform = world->CreateObject("Platform");
    platform.SetLayer(Layer::Ground);
    platform.AddComponent<engine::BoxCollider>().size = {4, 1, 20};
    platform.transform().SetPosition({-2, -0.5f, 0});  // its top at y 0 for x in -4..0; the void beyond
    engine::GameObject& wall = world->CreateObject("Wall");
    wall.SetLayer(Layer::Wall);
    wall.AddComponent<engine::BoxCollider>().size = {1, 0.5f, 1};
    wall.transform().SetPosition({-2.5f, 0.25f, -2});
    auto picture = [&](const glm::vec3& at, bool floorOnly) {
        engine::GameObject& ring = world->CreateObject("Ring");
        ring.transform().SetPosition(at);
        ring.transform().SetEulerAngles({90, 0, 0});  // lying flat
        auto& sprite = ring.AddComponent<engine::SpriteRenderer>();
        sprite.size = {6, 2};
        sprite.color = {1, 0, 0, 1};
        sprite.floorOnly = floorOnly;
    };
    picture({-1, 0.05f, -2}, true);
    picture({-1, 0.05f, 2}, false);
    Render();
    const glm::ivec3 background = ColourAt({3, 0, 0});
    EXPECT_GT(ColourAt({-1, 0, -2}).r, 200) << "on the platform's top";
    EXPECT_EQ(ColourAt({1.5f, 0.05f, -2}), background) << "over the void";
    EXPECT_TRUE(Near(ColourAt({-2.5f, 0.5f, -2}), Bytes(engine::Renderer::Shade(engine::Renderer::LayerColor(Layer::Wall, true), {0, 1, 0}))))
        << "on the wall standing in it";
    EXPECT_GT(ColourAt({1.5f, 0.05f, 2}).r, 200) << "a picture not marked shows over the void";

    // The wall faded for a focus under it: the ring shows through it, on the floor beneath.
    engine::GameObject& figure = world->CreateObject("Figure");
    figure.transform().SetPosition({-2.5f, -0.5f, -2});
    auto& focus = figure.AddComponent<engine::SeeThroughFocus>();
    focus.layers = 1 << Layer::Wall;
    focus.points = {{0, 0, 0}};
    focus.alpha = 0.2f;
    for (int i = 0; i < 20; ++i) Render();
    EXPECT_GT(ColourAt({-2.7f, 0.5f, -2}).r, 150) << "through the faded wall";
}

TEST_F(SceneRenderTest, PartCastsItsShadowOnTheFloorAwayFromTheSun) {
    Floor(1, 20.0f);
    // A plate floating 3 above the floor: the sun, up and toward -x and -z, throws its shadow
    // toward +x and +z, to about (1, 0, 1.6), clear of the plate itself.
    Part({0, 3, 0}, {2, 0.1f, 2}, {0.2f, 0.6f, 0.6f, 1});
    Render();
    const glm::ivec3 lit = ColourAt({-1.6f, 0, -2.4f});
    EXPECT_TRUE(Near(lit, LitFloor()));
    const glm::ivec3 shadowed = ColourAt({1.8f, 0, 2.4f});
    EXPECT_LT(shadowed.r, lit.r - 30) << "no shadow";
    // Ambient light still reaches it.
    EXPECT_GT(shadowed.r, lit.r / 3);
    // The other side of the plate is not in its shadow.
    EXPECT_TRUE(Near(ColourAt({-1.8f, 0, 2.4f}), LitFloor()));
}

TEST_F(SceneRenderTest, WedgeRisesTowardPlusZ) {
    // Seen from the -x side, the wedge's side is a right triangle: high at +z, nothing above
    // its slope at -z.
    camera->transform().SetPosition({-4, 0, 0});
    camera->transform().SetEulerAngles({0, 90, 0});
    Part({0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1}, engine::MeshShape::Wedge);
    Render();
    const glm::ivec3 background = ColourAt({-0.5f, 0.45f, -0.9f});
    const glm::ivec3 high = ColourAt({-0.5f, 0.35f, 0.4f});
    const glm::ivec3 aboveSlope = ColourAt({-0.5f, 0.35f, -0.4f});
    const glm::ivec3 low = ColourAt({-0.5f, -0.45f, -0.3f});
    EXPECT_GT(high.r, 60);
    EXPECT_LT(high.g, 20);
    EXPECT_GT(low.r, 60);
    EXPECT_EQ(aboveSlope, background);

    // Mirrored across x it is the same wedge, faces and all.
    const std::vector<uint8_t> upright = pixels;
    world->Destroy(world->Find("Part"));
    Part({0, 0, 0}, {-1, 1, 1}, {1, 0, 0, 1}, engine::MeshShape::Wedge);
    Render();
    EXPECT_TRUE(pixels == upright);

    auto loaded = engine::TemplateLoader::FromText(R"({"name":"R","components":[{"type":"MeshPart","shape":"wedge"}]})",
                                                   "prefabs/R.json", world->resources());
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ((*loaded)->GetComponent<engine::MeshPart>()->shape, engine::MeshShape::Wedge);
}

}  // namespace
