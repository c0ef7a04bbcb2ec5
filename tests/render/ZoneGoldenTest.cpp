// The four zones drawn as a player sees them: one small mini level - floor, walls, a raised
// dock with its ramp, tall and low cover in runs along x and z and a block of it on the dock,
// both lifts - built as a map of each zone, from the game camera's height and pitch, compared
// with a golden picture per zone. The harbour is the game's own look; the others bring their
// floors, walls and cover props.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "OffscreenGl.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "game/core/GameWorld.h"
#include "game/level/map/LevelMap.h"
#include "game/level/map/LevelMapTemplate.h"

namespace {

constexpr const char* kDock =
    "platform 1.5\n"
    "grid\n"
    "~######****######~\n"
    "~######****######~\n"
    "~######****######~\n"
    "~######****######~\n"
    "~#..............#~\n"
    "~#..+++....---..#~\n"
    "~#..............#~\n"
    "~#.-.........++.#~\n"
    "~#.-....++...++.#~\n"
    "~#.-....++......#~\n"
    "~#..............#~\n"
    "~#=====.....---.#~\n"
    "~#=++==.........#~\n"
    "~#=====....+....#~\n"
    "~#^^^^^....+....#~\n"
    "~#^^^^^....+....#~\n"
    "~#^^^^^.........#~\n"
    "~#.......---....#~\n"
    "~#..............#~\n"
    "~######@@@@######~\n"
    "~~~~~~#@@@@#~~~~~~\n"
    "~~~~~~#@@@@#~~~~~~\n"
    "~~~~~~#@@@@#~~~~~~\n"
    "~~~~~~######~~~~~~\n";

class ZoneGolden : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::OpenWindow(window));
        ASSERT_TRUE(render_test::OpenEmptyWorld(*window, world, renderer, camera, {0, 15.47f, -7.0f}));
        camera->transform().SetEulerAngles({35, 0, 0});  // the game camera's pitch
        modules = std::make_unique<game::GameWorld>(*world);
    }
    void TearDown() override {
        renderer.reset();
        modules.reset();
        world.reset();
        window.reset();
    }
    // The dock built as the first mini level of `level`, drawn after a few frames (the lifts
    // settle on their first clip frame), the picture written for the comparison.
    std::string Shoot(int level) {
        const std::string name = "Level" + std::to_string(level) + "_0";
        auto map = game::ParseLevelMap(kDock, "content/levels/" + name + ".map");
        EXPECT_TRUE(map.ok()) << map.error();
        if (!map.ok()) return {};
        auto made = engine::TemplateLoader::FromJson(game::ExpandLevelMap(*map), name + ".map", world->resources());
        EXPECT_TRUE(made.ok()) << made.error();
        if (!made.ok()) return {};
        level_ = std::move(*made);
        EXPECT_NE(world->Instantiate(*level_), nullptr);
        for (int i = 0; i < 5; ++i) world->Frame(1.0f / 60.0f);
        std::vector<uint8_t> pixels;
        renderer->ReadPixels(pixels);
        const glm::ivec2 size = renderer->viewport();
        const std::string path = golden::OutDir().string() + "/zone_" + std::to_string(level) + ".shot.png";
        EXPECT_TRUE(engine::WritePng(path, size.x, size.y, pixels).ok()) << path;
        return path;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<game::GameWorld> modules;
    std::unique_ptr<engine::Renderer> renderer;
    engine::GameObject* camera = nullptr;
    std::unique_ptr<engine::GameObject> level_;
};

TEST_F(ZoneGolden, TheHarbour) { EXPECT_TRUE(golden::MatchesGolden("zone1_harbour", Shoot(1))); }
TEST_F(ZoneGolden, TheDesertBase) { EXPECT_TRUE(golden::MatchesGolden("zone2_desert_base", Shoot(5))); }
TEST_F(ZoneGolden, TheSnowOutpost) { EXPECT_TRUE(golden::MatchesGolden("zone3_snow_outpost", Shoot(9))); }
TEST_F(ZoneGolden, TheNightCity) { EXPECT_TRUE(golden::MatchesGolden("zone4_night_city", Shoot(13))); }

}  // namespace
