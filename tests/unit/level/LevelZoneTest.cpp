// The four zones: a map's level picks its zone, the zone's colours and cover props go into the
// template (the boxes that walkers, shots and eyes meet stay the same in every zone), each prop
// fills its cell as high as the cover it stands for, and a shown mini level hands the renderer
// its colours for as long as it is the one in play.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPart.h"
#include "engine/render/SceneLook.h"
#include "game/core/GameLook.h"
#include "game/core/GameWorld.h"
#include "game/core/Layers.h"
#include "game/level/map/LevelMap.h"
#include "game/level/map/LevelMapTemplate.h"
#include "game/level/map/LevelZones.h"
#include "game/level/map/ZoneLook.h"

namespace {

using nlohmann::json;

// Tall cover in a run along x and a block on the platform, low cover in a run along z.
constexpr const char* kYard =
    "platform 1.5\n"
    "grid\n"
    "#####****#####\n"
    "#####****#####\n"
    "#####****#####\n"
    "#####****#####\n"
    "#............#\n"
    "#.+++.....-..#\n"  // row 5
    "#.........-..#\n"
    "#====.....-..#\n"  // row 7
    "#=++=........#\n"
    "#====...1....#\n"
    "#^^^^........#\n"
    "#^^^^........#\n"
    "#^^^^........#\n"
    "#............#\n"
    "#####@@@@#####\n"  // row 14
    "#####@@@@#####\n"
    "#####@@@@#####\n"
    "#####@@@@#####\n"
    "##############\n"
    "\n"
    "enemies\n"
    "1 Pistol - rewind\n";

json Expand(const std::string& name) {
    auto map = game::ParseLevelMap(kYard, "content/levels/" + name + ".map");
    EXPECT_TRUE(map.ok()) << map.error();
    return map.ok() ? game::ExpandLevelMap(*map) : json();
}

const json& Child(const json& parent, const std::string& name) {
    for (const json& c : parent["children"])
        if (c["name"] == name) return c;
    static const json none;
    ADD_FAILURE() << "no child " << name;
    return none;
}

glm::vec3 Vec(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

struct PropAt {
    std::string prop;
    glm::vec3 feet;  // where the prop stands, in the level
    float yaw;
};

// Every prop of the cover, where it stands in the level.
std::vector<PropAt> Props(const json& level) {
    std::vector<PropAt> out;
    for (const json& box : Child(level, "Cover")["children"]) {
        if (!box.contains("children")) continue;
        for (const json& p : box["children"])
            out.push_back({p["template"], Vec(box["position"]) + Vec(p["position"]),
                           p.contains("rotation") ? p["rotation"][1].get<float>() : 0.0f});
    }
    return out;
}

// The level without its looks: what walkers, shots and eyes meet.
json Solid(json level) {
    level.erase("name");
    level.erase("components");
    for (json& group : level["children"])
        if (group.contains("children"))
            for (json& object : group["children"]) object.erase("children");
    return level;
}

TEST(LevelZone, TheMapsLevelPicksItsZoneAndTheZonesPropsStandOnEveryCoverCell) {
    const struct {
        std::string map;
        int zone;
        std::string tall, low;
    } cases[] = {
        {"Level0_0", 1, "", ""},  // the guide level, in the harbour
        {"Level1_0", 1, "", ""},
        {"Level4_3", 1, "", ""},
        {"Level5_0", 2, "Props/Desert/StoneBlock", "Props/Desert/Sandbags"},
        {"Level8_2", 2, "Props/Desert/StoneBlock", "Props/Desert/Sandbags"},
        {"Level9_1", 3, "Props/Snow/SupplyCrate", "Props/Snow/LogBarricade"},
        {"Level12_0", 3, "Props/Snow/SupplyCrate", "Props/Snow/LogBarricade"},
        {"Level13_0", 4, "Props/City/Kiosk", "Props/City/RoadBarrier"},
        {"Level16_4", 4, "Props/City/Kiosk", "Props/City/RoadBarrier"},
        {"Yard", 1, "", ""},  // no level's map: the harbour
        {"Level5", 1, "", ""},
    };
    const json harbour = Solid(Expand("Level1_0"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        const json level = Expand(c.map);
        ASSERT_EQ(level["components"].size(), 1u);
        const json& look = level["components"][0];
        EXPECT_EQ(look["type"], "ZoneLook");
        EXPECT_EQ(look["zone"], c.zone);
        const game::ZoneColours& colours = game::Zone(c.zone).colours;
        EXPECT_EQ(Vec(look["floor"]), colours.floor);
        EXPECT_EQ(Vec(look["wallSide"]), colours.wallSide);
        EXPECT_EQ(Vec(look["wallTop"]), colours.wallTop);
        EXPECT_EQ(look["coverDrawn"], c.tall.empty()) << "the cover boxes are drawn only where no props stand for them";
        EXPECT_EQ(Solid(level), harbour) << "the look changes, not the fight";

        const std::vector<PropAt> props = Props(level);
        if (c.tall.empty()) {
            EXPECT_TRUE(props.empty());
            continue;
        }
        // Three tall cells on the floor along x, three low cells along z, two tall ones on the
        // platform.
        const std::vector<PropAt> expected = {
            {c.tall, {-4.5f, 0.0f, 10.5f}, 0}, {c.tall, {-3.5f, 0.0f, 10.5f}, 0}, {c.tall, {-2.5f, 0.0f, 10.5f}, 0},
            {c.low, {3.5f, 0.0f, 10.5f}, 90},  {c.low, {3.5f, 0.0f, 9.5f}, 90},   {c.low, {3.5f, 0.0f, 8.5f}, 90},
            {c.tall, {-4.5f, 1.5f, 7.5f}, 0},  {c.tall, {-3.5f, 1.5f, 7.5f}, 0},
        };
        ASSERT_EQ(props.size(), expected.size());
        for (size_t i = 0; i < props.size(); ++i) {
            SCOPED_TRACE("prop " + std::to_string(i));
            EXPECT_EQ(props[i].prop, expected[i].prop);
            EXPECT_NEAR(props[i].feet.x, expected[i].feet.x, 1e-4f);
            EXPECT_NEAR(props[i].feet.y, expected[i].feet.y, 1e-4f);
            EXPECT_NEAR(props[i].feet.z, expected[i].feet.z, 1e-4f);
            EXPECT_EQ(props[i].yaw, expected[i].yaw);
        }
    }
}

TEST(LevelZone, ZonesAreToldApartByFloorWallsAndCoverYetKeepTheirLightFloorsAndDarkWalls) {
    auto luminance = [](glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    for (int a = 1; a <= game::kZoneCount; ++a) {
        const game::LevelZone& zone = game::Zone(a);
        SCOPED_TRACE(std::string(zone.name));
        EXPECT_GT(luminance(zone.colours.floor), 0.6f) << "floors are light";
        EXPECT_LT(luminance(zone.colours.wallSide), 0.35f) << "walls are dark";
        EXPECT_GT(luminance(zone.colours.wallTop), luminance(zone.colours.wallSide) + 0.2f) << "with a lighter top";
        for (int b = a + 1; b <= game::kZoneCount; ++b) {
            const game::LevelZone& other = game::Zone(b);
            EXPECT_GT(glm::length(zone.colours.floor - other.colours.floor), 0.05f) << other.name;
            EXPECT_GT(glm::length(zone.colours.wallSide - other.colours.wallSide), 0.05f) << other.name;
            EXPECT_NE(zone.tallCover, other.tallCover) << other.name;
            EXPECT_NE(zone.lowCover, other.lowCover) << other.name;
        }
    }
}

// The box round a part, from its position and scale, the rotation (0, 0, +-90) laying a
// cylinder along x.
struct Extent {
    glm::vec3 low{1e9f}, high{-1e9f};
};

Extent PartsExtent(const engine::GameObject& prop) {
    Extent e;
    for (size_t i = 0; i < prop.childCount(); ++i) {
        const engine::GameObject& part = *prop.child(i);
        EXPECT_NE(part.GetComponent<engine::Material>(), nullptr) << part.name();
        glm::vec3 half = part.transform().localScale() * 0.5f;
        if (std::abs(std::abs(part.transform().localEulerAngles().z) - 90.0f) < 0.5f) std::swap(half.x, half.y);
        e.low = glm::min(e.low, part.transform().localPosition() - half);
        e.high = glm::max(e.high, part.transform().localPosition() + half);
    }
    return e;
}

TEST(LevelZone, EachPropFillsItsCellAsHighAsTheCoverItStandsFor) {
    engine::WorldSettings settings;
    settings.contentRoot = STILLFIRE_CONTENT_DIR;
    engine::World world(settings);
    for (int z = 2; z <= game::kZoneCount; ++z) {
        const game::LevelZone& zone = game::Zone(z);
        for (const auto& [path, height] : {std::pair{zone.tallCover, game::CrateHeight}, std::pair{zone.lowCover, game::LowWallHeight}}) {
            SCOPED_TRACE(std::string(path));
            auto loaded = world.resources().LoadTemplate(std::string(path));
            ASSERT_TRUE(loaded.ok()) << loaded.error();
            ASSERT_GT((*loaded)->childCount(), 0u);
            const Extent e = PartsExtent(**loaded);
            EXPECT_NEAR(e.low.y, 0.0f, 0.01f) << "stands on the floor";
            EXPECT_NEAR(e.high.y, height, 0.02f) << "as high as its cover box";
            for (float edge : {e.low.x, e.low.z}) EXPECT_NEAR(edge, -0.5f, 0.06f) << "fills its cell";
            for (float edge : {e.high.x, e.high.z}) EXPECT_NEAR(edge, 0.5f, 0.06f) << "fills its cell";
        }
    }
}

engine::SceneLook Look() { return engine::CurrentSceneLook(); }
glm::vec3 FloorColour() { return Look().layers[game::Layer::Ground].top; }

TEST(LevelZone, AShownMiniLevelPaintsTheLevelInItsZonesColoursUntilTheNextOneTakesOver) {
    engine::WorldSettings settings;
    settings.contentRoot = STILLFIRE_CONTENT_DIR;
    engine::World world(settings);
    game::GameWorld modules(world);
    auto desert = world.resources().LoadTemplate("LevelScene/Level5_0");
    auto snow = world.resources().LoadTemplate("LevelScene/Level9_0");
    ASSERT_TRUE(desert.ok()) << desert.error();
    ASSERT_TRUE(snow.ok()) << snow.error();
    const glm::vec3 harbourFloor = game::GameSceneLook().layers[game::Layer::Ground].top;
    EXPECT_EQ(FloorColour(), harbourFloor) << "loading a template hands nothing over";

    engine::GameObject* first = world.Instantiate(**desert);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FloorColour(), game::Zone(2).colours.floor);
    EXPECT_EQ(Look().layers[game::Layer::Wall].side, game::Zone(2).colours.wallSide);
    EXPECT_FALSE(Look().layers[game::Layer::Cover].drawn) << "the sandbags and stones stand for the boxes";
    EXPECT_TRUE(Look().layers[game::Layer::Ground].drawn);

    // The transition builds the next mini level in the frame that tears the last one down,
    // whose destruction comes at the frame's end, after the new one is shown.
    engine::GameObject* next = world.Instantiate(**snow);
    ASSERT_NE(next, nullptr);
    world.Destroy(first);
    EXPECT_EQ(FloorColour(), game::Zone(3).colours.floor) << "the torn-down level does not take the look back";

    world.Destroy(next);
    EXPECT_EQ(FloorColour(), harbourFloor) << "with no mini level the game's own look is back";
    EXPECT_TRUE(Look().layers[game::Layer::Cover].drawn);
}

}  // namespace
