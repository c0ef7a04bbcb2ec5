// The effect pass: particles show as soft spots of their colour where they are, hidden behind
// what is solid, and a line shows between its points; the pass leaves GL as the next expects.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenGl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"

namespace {

// Each test puts objects into an otherwise empty world, calls Draw, and checks single pixels at
// the places where world points land. PixelOf uses the last drawn frame and At the last pixels
// read, so a Draw must come before either.
class EffectRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::OpenWindow(window));
        engine::GameObject* camera = nullptr;
        ASSERT_TRUE(render_test::OpenEmptyWorld(*window, world, renderer, camera, {0, 0, -5}));  // looking at the origin
    }
    // The renderer is registered with the world and draws into the window, so it goes first, while
    // both still exist.
    void TearDown() override {
        renderer.reset();
        world.reset();
        window.reset();
    }
    // A burst of one still particle of `size` and `color` at `at`, played.
    engine::ParticleSystem& Spot(const glm::vec3& at, const glm::vec4& color, engine::ParticleBlend blend,
                                 float size = 1.0f) {
        engine::GameObject& o = world->CreateObject("Spot");
        o.transform().SetPosition(at);
        auto& fx = o.AddComponent<engine::ParticleSystem>();
        fx.duration = 1;
        fx.bursts = {{0, 1}};
        // No speed keeps the particle at `at`, and five seconds of life outlast the few 0.02 s
        // frames a test draws. With equal start and end colours it does not change as it ages.
        fx.startSpeed = {0, 0};
        fx.startLifetime = 5;
        fx.startSize = size;
        fx.startColor = fx.endColor = color;
        fx.blend = blend;
        fx.Play();
        return fx;
    }
    // Every Draw also moves the world on by 0.02 s, so drawing twice shows particles one step
    // older.
    void Draw() {
        world->Frame(0.02f);
        renderer->ReadPixels(pixels);
    }
    // The pixel (from the top left) where a world point lands.
    glm::ivec2 PixelOf(const glm::vec3& p) const {
        // Dividing by w gives coordinates from -1 to 1 with y upwards, while picture rows count
        // downwards, so y is flipped: ndc (0, 0) in an 800x600 picture is pixel (400, 300), and
        // ndc y = 1 is row 0.
        const glm::vec4 clip = renderer->lastFrame().viewProj * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::ivec2 size = renderer->viewport();
        return {int((ndc.x + 1) * 0.5f * float(size.x)), int((1 - ndc.y) * 0.5f * float(size.y))};
    }
    glm::ivec3 At(glm::ivec2 px) const {
        const glm::ivec2 size = renderer->viewport();
        // A point outside the picture fails the test but does not stop it, so a colour no pixel
        // can have is returned instead of reading outside the buffer.
        if (px.x < 0 || px.y < 0 || px.x >= size.x || px.y >= size.y) {
            ADD_FAILURE() << "pixel " << px.x << "," << px.y << " is off the picture";
            return glm::ivec3(-1);
        }
        // Four bytes per pixel, top row first: pixel (5, 5) of a picture 800 wide starts at byte
        // (5 * 800 + 5) * 4 = 16020.
        const size_t i = (size_t(px.y) * size_t(renderer->viewport().x) + size_t(px.x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    glm::ivec3 At(const glm::vec3& p) const { return At(PixelOf(p)); }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Renderer> renderer;
    std::vector<uint8_t> pixels;
};

TEST_F(EffectRenderTest, ParticlesShowInTheirColourWhereTheyAreAndNotBehindSolidParts) {
    // The empty world gives the background colour and the number of draw calls to subtract later.
    // The background is compared exactly below, so it has to be the same in the corner as in the
    // middle.
    Draw();
    const glm::ivec3 background = At(glm::ivec2(5, 5));
    const int emptyCalls = renderer->drawCalls();

    Spot({-1.2f, 0, 0}, {1.0f, 0.15f, 0.1f, 1}, engine::ParticleBlend::Additive);
    Spot({1.2f, 0, 0}, {0.1f, 0.3f, 1.0f, 1}, engine::ParticleBlend::Alpha);
    Spot({1.2f, 0.2f, 0}, {0.2f, 0.3f, 1.0f, 1}, engine::ParticleBlend::Alpha);
    // A green spot behind a solid grey block.
    engine::GameObject& block = world->CreateObject("Block");
    block.transform().SetPosition({0, 1.5f, 0});
    block.AddComponent<engine::Material>().color = {0.5f, 0.5f, 0.5f, 1};
    // At z = 2 the spot is farther from the camera (z = -5) than the block at z = 0. Size 2 makes
    // it large enough to lie behind the block's middle and still show above it.
    Spot({0, 2.1f, 2}, {0.1f, 1.0f, 0.1f, 1}, engine::ParticleBlend::Additive, 2.0f);
    Draw();

    const glm::ivec3 red = At(glm::vec3(-1.2f, 0, 0)), blue = At(glm::vec3(1.2f, 0.1f, 0));
    EXPECT_GT(red.r, 230);
    EXPECT_LT(red.g, 90);
    EXPECT_LT(red.b, 90);
    EXPECT_GT(blue.b, 230);
    EXPECT_LT(blue.r, 60);
    EXPECT_EQ(At(glm::vec3(0, 0, 0)), background) << "between the spots";
    EXPECT_EQ(At(glm::vec3(-1.2f, 0.8f, 0)), background) << "beyond the spot's rim";
    const glm::ivec3 behind = At(glm::vec3(0, 1.5f, 0));
    // The block is grey, so its red and green stay about equal however it is lit; green in excess
    // of red would be the spot showing through.
    EXPECT_LT(behind.g - behind.r, 10) << "the block hides the green spot behind it";
    const glm::ivec3 aside = At(glm::vec3(0, 2.1f + 0.85f, 2));
    EXPECT_GT(aside.g, background.g + 20) << "the green spot shows past the block";

    // Four spots in two blend modes make two calls, and the block makes two more. A call per spot
    // would give six.
    EXPECT_EQ(renderer->drawCalls() - emptyCalls, 4) << "the block (into the shadow map, then in colour), then one call per blend mode";
    // Both start at the opposite of what is expected, so a query that wrote nothing would fail the
    // checks.
    GLint blend = 1, depthWrite = 0;
    engine::gl::GetIntegerv(GL_BLEND, &blend);
    engine::gl::GetIntegerv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_EQ(blend, 0);
    EXPECT_EQ(depthWrite, 1);
}

TEST_F(EffectRenderTest, ASpotFadesAsItsColourLosesItsAlpha) {
    engine::ParticleSystem& fx = Spot({0, 0, 0}, {1, 1, 1, 1}, engine::ParticleBlend::Additive);
    // Set after Play but before any frame has passed, so the particle's whole visible life uses
    // these values.
    fx.endColor = {1, 1, 1, 0};
    fx.startLifetime = 1;
    Draw();
    const int early = At(glm::vec3(0)).r;
    // With the step in each Draw, the late picture is taken after 1 + 35 + 1 = 37 steps, 0.74 s
    // into a life of 1 s: well faded, but not yet over.
    for (int i = 0; i < 35; ++i) world->Frame(0.02f);
    Draw();
    const int late = At(glm::vec3(0)).r;
    EXPECT_GT(early, 240);
    EXPECT_LT(late, early - 60);
}

TEST_F(EffectRenderTest, TheAimingLineShowsBetweenItsPoints) {
    Draw();
    const glm::ivec3 background = At(glm::ivec2(5, 5));
    engine::GameObject& o = world->CreateObject("RayLine");
    auto& line = o.AddComponent<engine::LineRenderer>();
    line.positions = {{-1.0f, -1, 0}, {1.0f, -1, 0}};
    line.width = 0.05f;
    line.color = {1, 0.1f, 0.1f, 0.9f};
    Draw();
    // Probes just inside both ends and in the middle. The line is not quite opaque (alpha 0.9), so
    // the limits leave room for some background.
    for (float x : {-0.9f, 0.0f, 0.9f}) {
        const glm::ivec3 on = At(glm::vec3(x, -1, 0));
        EXPECT_GT(on.r, 180) << x;
        EXPECT_LT(on.g, 60) << x;
    }
    EXPECT_EQ(At(glm::vec3(0, -0.8f, 0)), background) << "above the line";
    EXPECT_EQ(At(glm::vec3(-1.3f, -1, 0)), background) << "past its first point";
    EXPECT_EQ(At(glm::vec3(1.3f, -1, 0)), background) << "past its last point";
}

// Every effect of the game shows a moment after it starts, seen from the side. With
// STILLFIRE_EFFECT_SHOTS set to a folder, each picture is written there to be looked at.
TEST_F(EffectRenderTest, EveryEffectTemplateShowsWhenPlayed) {
    Draw();
    // Kept as the reference for every case, so each effect has to be gone before the next one is
    // drawn.
    const std::vector<uint8_t> empty = pixels;
    const char* shots = std::getenv("STILLFIRE_EFFECT_SHOTS");
    struct Case { const char* path; int frames; };
    for (const Case& c : {Case{"Fx/AssaultRiflebulletFireFx", 2}, Case{"Fx/HuntingRiflebulletFireFx", 2},
                          Case{"Fx/MiniGunbulletFireFx", 2}, Case{"Fx/SniperRiflebulletFireFx", 2},
                          Case{"Fx/AssaultRifleBulletImpact", 4}, Case{"Fx/HuntingRiflebulletImpact", 4},
                          Case{"Fx/MiniGunBulletImpact", 4}, Case{"Fx/SniperRiflebulletImpact", 4},
                          Case{"Fx/GrenadeImpact", 6}, Case{"Fx/GrenadeExplosion", 8}, Case{"Fx/GrenadeExplosion", 40},
                          Case{"Enemies/Fx/DeathFx", 10}, Case{"Enemies/Fx/Exclama", 6}, Case{"Props/PickupFx", 6}}) {
        auto source = world->resources().LoadTemplate(c.path);
        ASSERT_TRUE(source.ok()) << source.error();
        // The quarter turn about y points the effect's z axis along x, across the view instead of
        // along it.
        engine::GameObject* fx = world->Instantiate(**source, nullptr, {0, -0.5f, 0},
                                                    glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        std::vector<engine::ParticleSystem*> systems;
        fx->GetComponentsInChildren(systems);
        // Systems that already started on their own are left running rather than started again.
        for (engine::ParticleSystem* s : systems)
            if (!s->isPlaying()) s->Play();
        // Counts from 1 because Draw adds the last step: for 2 frames, one step here and one in
        // Draw.
        for (int i = 1; i < c.frames; ++i) world->Frame(0.02f);
        Draw();
        // Counts pixels whose red and green changes add up to more than 24; blue is not looked at.
        // Changes of 15 and 10 make 25 and count, 12 and 12 do not.
        int changed = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            changed += std::abs(int(pixels[i]) - empty[i]) + std::abs(int(pixels[i + 1]) - empty[i + 1]) > 24;
        EXPECT_GT(changed, 150) << c.path << " after " << c.frames << " frames";
        // The frame count in the name keeps the two pictures of GrenadeExplosion, at 8 and at 40
        // frames, apart.
        if (shots)
            engine::WritePng(std::string(shots) + "/" + std::to_string(c.frames) + "_" + fx->name() + ".png",
                             renderer->viewport().x, renderer->viewport().y, pixels);
        world->Destroy(fx);
        // A frame passes after Destroy before the next effect is made; anything left over would
        // count as a change for it.
        world->Frame(0.02f);
    }
}

}  // namespace
