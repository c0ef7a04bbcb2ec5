// Expansion of a level map into the mini level's template tree: the groups and their layers,
// floors merged into few boxes, a ramp whose top joins floor and platform, enemies in list
// order with their fields and patrol references, lifts, noise zones and hints.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/level/map/LevelMap.h"
#include "game/level/map/LevelMapTemplate.h"

namespace {

using nlohmann::json;

// The start lift fills columns 5 to 8 and rows 14 to 17, and its middle is the origin, so a cell's
// centre is (column - 6.5, 15.5 - row). Point 'b' in column 9, row 5 is therefore at x 2.5, z
// 10.5. The positions expected in the tests below follow from this, and moving a row or column
// changes them. The enemy list deliberately names '2' before '1', the reverse of their order on
// the map.
constexpr const char* kRoom =
    "platform 1.5\n"
    "noise alert_range=9 cooldown=3\n"
    "hint 01 shown 按住屏幕拖动，士兵就会移动\n"
    "hint 02 hidden 松开手指，士兵自动射击\n"
    "grid\n"
    "#####****#####\n"  // row 0
    "#####****#####\n"
    "#####****#####\n"
    "#####****#####\n"
    "#............#\n"  // row 4
    "#.a...1..b.++#\n"
    "#...----.....#\n"
    "#===.....!!..#\n"  // row 7
    "#=2=.....!!..#\n"
    "#===..c......#\n"
    "#^^^.........#\n"  // row 10
    "#^^^.........#\n"
    "#^^^.........#\n"
    "#............#\n"
    "#####@@@@#####\n"  // row 14
    "#####@@@@#####\n"
    "#####@@@@#####\n"
    "#####@@@@#####\n"
    "##############\n"
    "\n"
    "enemies\n"
    "2 Sniper - facing c yaw=180\n"
    "1 Pistol - rewind a b wait_time=2 use_pathfind=true\n";

// Returns a reference into the parent, so the tree must be kept in a variable while the result is
// in use. A missing name records a failure and yields a static null value, which keeps the
// returned reference valid.
const json& Child(const json& parent, const std::string& name) {
    for (const json& c : parent["children"])
        if (c["name"] == name) return c;
    static const json none;
    ADD_FAILURE() << "no child " << name;
    return none;
}

// Keeps the children's order, so comparing the result checks the order as well as the names.
std::vector<std::string> Names(const json& parent) {
    std::vector<std::string> out;
    for (const json& c : parent["children"]) out.push_back(c["name"]);
    return out;
}

glm::vec3 Vec(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// Expects the collider to be the first component; other components, such as NoiseZone, come after
// it.
const json& Collider(const json& object) {
    EXPECT_EQ(object["components"][0]["type"], "BoxCollider");
    return object["components"][0];
}

// Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value. A
// map that fails to parse is reported and gives a null tree.
json Expand(const char* text) {
    auto map = game::ParseLevelMap(text, "content/levels/Level0_0.map");
    EXPECT_TRUE(map.ok()) << map.error();
    return map.ok() ? game::ExpandLevelMap(*map) : json();
}

TEST(LevelMapTemplate, TheTreeHasItsGroupsLiftsAndHints) {
    const json t = Expand(kRoom);
    EXPECT_EQ(t["name"], "Level0_0");
    // The eight groups come first, even where one is empty as AirWalls is here, then the lifts,
    // then the hints in header order.
    EXPECT_EQ(Names(t), (std::vector<std::string>{"Floors", "Ramps", "Walls", "AirWalls", "Cover", "NoiseZones",
                                                  "PatrolPoints", "EnemyParent", "Env_Start", "Env_End", "01", "02"}));
    const json& start = Child(t, "Env_Start");
    EXPECT_EQ(start["template"], "Lifts/StartLift");
    EXPECT_EQ(Vec(start["position"]), glm::vec3(0.0f));
    const json& end = Child(t, "Env_End");
    EXPECT_EQ(end["template"], "Lifts/EndLift");
    // The end block starts at row 0 and the start block at row 14, both in the same columns, so
    // their centres are 14 apart in z and share x 0.
    EXPECT_EQ(Vec(end["position"]), glm::vec3(0.0f, 0.0f, 14.0f)) << "the end block's centre";
    // "shown" and "hidden" in the hint's header line become the object's active flag; a hidden
    // hint is still in the tree.
    EXPECT_EQ(Child(t, "01")["active"], true);
    EXPECT_EQ(Child(t, "02")["active"], false);
    EXPECT_EQ(Child(t, "02")["components"][0]["type"], "GuideHint");
    EXPECT_EQ(Child(t, "02")["components"][0]["text"], "松开手指，士兵自动射击");
    EXPECT_EQ(Child(t, "02")["components"][1]["type"], "TextMesh") << "the words are drawn as well as kept";
    EXPECT_EQ(Child(t, "02")["components"][1]["text"], "松开手指，士兵自动射击");
}

TEST(LevelMapTemplate, FloorsMergeAndEveryPieceIsOnItsLayer) {
    const json t = Expand(kRoom);
    // The whole floor at y = 0 is one box, running on under the walls between the lifts'
    // sides; the platform is a solid block up to its height.
    EXPECT_EQ(Names(Child(t, "Floors")), (std::vector<std::string>{"Floor_1", "Platform_1"}));
    const json& floor = Child(Child(t, "Floors"), "Floor_1");
    EXPECT_EQ(floor["layer"], 16);
    // The box is 1 thick with its centre at -0.5, which puts its top at y 0. It reaches from z -2
    // to 16, the outer ends of the two lifts, and from x -6 to 6, the room's inner width.
    EXPECT_EQ(Vec(floor["position"]), glm::vec3(0.0f, -0.5f, 7.0f));
    EXPECT_EQ(Vec(Collider(floor)["size"]), glm::vec3(12.0f, 1.0f, 18.0f));
    EXPECT_EQ(Collider(floor)["isTrigger"], false);
    const json& platform = Child(Child(t, "Floors"), "Platform_1");
    EXPECT_EQ(platform["layer"], 16);
    // Half of the 1.5 height, so the block stands on y 0 with its top at the platform's height.
    // Columns 1 to 3 and rows 7 to 9 give the 3 x 3 footprint, including the cell under the
    // sniper's mark.
    EXPECT_EQ(Vec(platform["position"]), glm::vec3(-4.5f, 0.75f, 7.5f));
    EXPECT_EQ(Vec(Collider(platform)["size"]), glm::vec3(3.0f, 1.5f, 3.0f));

    // One box per straight run of wall, raised by the platform's height.
    const json& walls = Child(t, "Walls");
    // Seven rectangles cover the wall cells: a block on each side of both lifts, the two side
    // walls and the last row. A higher count would mean that runs are no longer merged.
    EXPECT_EQ(walls["children"].size(), 7u);
    for (const json& w : walls["children"]) {
        EXPECT_EQ(w["layer"], 10);
        // 3 for a wall without a platform, as the last test of this group expects, plus the
        // platform's 1.5.
        EXPECT_FLOAT_EQ(Collider(w)["size"][1].get<float>(), 4.5f);
    }
    EXPECT_TRUE(Child(t, "AirWalls")["children"].empty());

    EXPECT_EQ(Names(Child(t, "Cover")), (std::vector<std::string>{"Crate_1", "LowWall_1"}));
    const json& crate = Child(Child(t, "Cover"), "Crate_1");
    EXPECT_EQ(crate["layer"], 11);
    // The two '+' cells, columns 11 and 12 of row 5, merge into one crate 2 wide. Its centre is at
    // half its 1.8 height, so it rests on the floor.
    EXPECT_EQ(Vec(crate["position"]), glm::vec3(5.0f, 0.9f, 10.5f));
    EXPECT_EQ(Vec(Collider(crate)["size"]), glm::vec3(2.0f, 1.8f, 1.0f));
    const json& low = Child(Child(t, "Cover"), "LowWall_1");
    EXPECT_EQ(Vec(Collider(low)["size"]), glm::vec3(4.0f, 0.9f, 1.0f));

    const json& zone = Child(Child(t, "NoiseZones"), "NoiseZone_1");
    EXPECT_EQ(zone["layer"], 0);
    EXPECT_EQ(Vec(zone["position"]), glm::vec3(3.0f, 0.0f, 8.0f)) << "on the floor, where enemies are sent";
    EXPECT_EQ(Collider(zone)["isTrigger"], true);
    // The object itself stays at floor height, so the collider's centre is raised by 1 to lift the
    // trigger volume.
    EXPECT_EQ(Vec(Collider(zone)["center"]), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(zone["components"][1]["type"], "NoiseZone");
    EXPECT_EQ(zone["components"][1]["alert_range"], 9.0f);
    EXPECT_EQ(zone["components"][1]["cooldown"], 3.0f);
}

// Checks where the ramp's top face ends up instead of its position and angle, so a mistake in
// tilt, length or thickness shows as a step at one of its ends.
TEST(LevelMapTemplate, TheRampsTopJoinsFloorAndPlatform) {
    const json t = Expand(kRoom);
    const json& ramp = Child(Child(t, "Ramps"), "Ramp_1");
    EXPECT_EQ(ramp["layer"], 14);
    // Place the box the way the engine will and look at its top face's two ends.
    engine::World world{engine::WorldSettings{}};
    engine::GameObject& box = world.CreateObject("Ramp");
    box.transform().SetLocalPosition(Vec(ramp["position"]));
    box.transform().SetLocalEulerAngles(Vec(ramp["rotation"]));
    const glm::vec3 size = Vec(Collider(ramp)["size"]);
    // The position is the box's centre, so half the height leads to the top face and half the
    // length to either end. The -z end is the low one because the start lift's side of the map is
    // -z.
    const glm::vec3 low = box.transform().TransformPoint({0.0f, size.y / 2, -size.z / 2});
    const glm::vec3 high = box.transform().TransformPoint({0.0f, size.y / 2, size.z / 2});
    EXPECT_NEAR(low.y, 0.0f, 1e-4f);
    EXPECT_NEAR(low.z, 3.0f, 1e-4f) << "the ramp's near edge";
    // The ramp covers rows 10 to 12, from z 3 to 6, and climbs the full platform height of 1.5
    // over those 3.
    EXPECT_NEAR(high.y, 1.5f, 1e-4f);
    EXPECT_NEAR(high.z, 6.0f, 1e-4f) << "the platform's near edge";
    EXPECT_NEAR(low.x, -4.5f, 1e-4f);
    EXPECT_FLOAT_EQ(size.x, 3.0f);
}

TEST(LevelMapTemplate, EnemiesFollowTheListWithTheirFieldsAndPatrolReferences) {
    const json t = Expand(kRoom);
    const json& enemies = Child(t, "EnemyParent");
    EXPECT_EQ(Names(enemies), (std::vector<std::string>{"Sniper_2", "Pistol_1"})) << "list order, not map order";

    const json& sniper = enemies["children"][0];
    EXPECT_EQ(sniper["template"], "Enemies/Sniper");
    EXPECT_EQ(Vec(sniper["position"]), glm::vec3(-4.5f, 1.5f, 7.5f)) << "stands on the platform";
    // The yaw given in the list is used as it stands, in place of a turn toward point 'c'.
    EXPECT_EQ(Vec(sniper["rotation"]), glm::vec3(0.0f, 180.0f, 0.0f));
    const json& s = sniper["components"][0];
    EXPECT_EQ(s["type"], "Enemy");
    // The list has '-' for the gun, so the sniper's own gun is written out, as the enum's number.
    EXPECT_EQ(s["gunType"], static_cast<int>(game::GunType::SniperRifleDefault));
    EXPECT_EQ(s["patrolType"], static_cast<int>(game::EnemyPatrolType::FacingOnly));
    // Patrol points are stored as references by path to objects in the PatrolPoints group, so the
    // names there and here must agree.
    EXPECT_EQ(s["patrol_path"], json::parse(R"([{"ref": "PatrolPoints/Point_c"}])"));
    EXPECT_FALSE(s.contains("wait_time")) << "unset settings keep the kind's template values";

    const json& pistol = enemies["children"][1];
    EXPECT_EQ(Vec(pistol["position"]), glm::vec3(-0.5f, 0.0f, 10.5f));
    // From x -0.5 to point 'a' at x -4.5 with the same z, the direction is straight along -x; yaw
    // 0 looks along +z, so this is -90.
    EXPECT_NEAR(pistol["rotation"][1].get<float>(), -90.0f, 1e-4f) << "faces its first patrol point";
    const json& p = pistol["components"][0];
    EXPECT_EQ(p["patrolType"], static_cast<int>(game::EnemyPatrolType::Rewind));
    EXPECT_EQ(p["patrol_path"], json::parse(R"([{"ref": "PatrolPoints/Point_a"}, {"ref": "PatrolPoints/Point_b"}])"));
    EXPECT_EQ(p["wait_time"], 2.0f);
    EXPECT_EQ(p["use_pathfind"], true);

    EXPECT_EQ(Names(Child(t, "PatrolPoints")), (std::vector<std::string>{"Point_a", "Point_b", "Point_c"}));
    EXPECT_EQ(Vec(Child(Child(t, "PatrolPoints"), "Point_b")["position"]), glm::vec3(2.5f, 0.0f, 10.5f));
}

TEST(LevelMapTemplate, AMapWithoutEndLiftOrHintsHasNeither) {
    const json t = Expand(
        "grid\n"
        "########\n"
        "#.1....#\n"
        "#......#\n"
        "##@@@@##\n"
        "##@@@@##\n"
        "##@@@@##\n"
        "##@@@@##\n"
        "########\n"
        "\n"
        "enemies\n"
        "1 Boss AssaultRifleDefault rewind\n");
    // Empty groups such as Ramps and NoiseZones are still written; just Env_End and the hints drop
    // out.
    EXPECT_EQ(Names(t), (std::vector<std::string>{"Floors", "Ramps", "Walls", "AirWalls", "Cover", "NoiseZones",
                                                  "PatrolPoints", "EnemyParent", "Env_Start"}));
    // A patrol without points gives an empty path.
    EXPECT_TRUE(Child(t, "EnemyParent")["children"][0]["components"][0]["patrol_path"].empty());
    EXPECT_FLOAT_EQ(Collider(Child(t, "Walls")["children"][0])["size"][1].get<float>(), 3.0f)
        << "walls are 3 high without a platform";
}

}  // namespace

namespace {

// Through Resources: a map that fails to parse or to load names its file and yields no template.
TEST(LevelMapLoader, FailuresNameTheMapFileAndLeaveNoTemplate) {
    engine::WorldSettings settings;
    settings.contentRoot = STILLFIRE_TEST_FIXTURES "/levels/loader";
    engine::World world(settings);
    // Must come before the loads below, since it is what makes "LevelScene/" templates come from
    // .map files.
    game::RegisterLevelMapLoader(world.resources());
    struct Case {
        const char* path;
        std::string error;  // the message starts with this
    };
    // One failure for each stage: a map that doesn't parse, a map whose enemy template can't be
    // loaded, and a map file that isn't there.
    const Case cases[] = {
        {"LevelScene/Level0_0", "loader/levels/Level0_0.map:2: unknown map character '?' at column 2"},
        {"LevelScene/Level0_1", "loader/levels/Level0_1.map: object \"EnemyParent/Pistol_1\" template \"Enemies/Pistol\""},
        {"LevelScene/Level0_2", "template \"LevelScene/Level0_2\": resource \"levels/Level0_2.map\" not found"},
    };
    // Each path is asked for twice, so a failed load that left something behind would show up as a
    // success or another message the second time.
    for (const Case& c : cases)
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto t = world.resources().LoadTemplate(c.path);
            ASSERT_FALSE(t.ok()) << c.path << " attempt " << attempt;
            EXPECT_EQ(t.error().substr(0, c.error.size()), c.error) << "got: " << t.error();
        }
}

}  // namespace
