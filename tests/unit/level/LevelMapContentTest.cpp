// The level maps of the content tree: each loads through Resources as "LevelScene/<name>" into
// a template that matches its map, and all of them pass the map checks.
#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Layers.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameWorld.h"
#include "game/enemies/Enemy.h"
#include "game/level/map/LevelMap.h"
#include "game/level/map/LevelMapCheck.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// Puts each fault on an indented line of its own for the failure message; an empty list gives an
// empty string.
std::string Joined(const std::vector<std::string>& faults) {
    std::string out;
    for (const auto& f : faults) out += "\n  " + f;
    return out;
}

std::vector<fs::path> MapFiles() {
    std::vector<fs::path> files;
    // Looks only at the folder itself, not below it, and throws if the folder is missing, which
    // fails the test.
    for (const auto& entry : fs::directory_iterator(fs::path(STILLFIRE_CONTENT_DIR) / "levels"))
        if (entry.path().extension() == ".map") files.push_back(entry.path());
    // The iterator gives entries in no fixed order; sorting makes the runs and their traces alike
    // everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads each map twice, once straight from its text and once through Resources, and holds the
// built template against the parsed map.
TEST(LevelMapContent, EveryMapLoadsIntoATemplateThatMatchesIt) {
    engine::WorldSettings settings;
    settings.contentRoot = STILLFIRE_CONTENT_DIR;
    engine::World world(settings);
    game::GameWorld modules(world);  // serves "LevelScene/" from the maps

    const auto files = MapFiles();
    // Needs changing when a map is added or removed. A wrong count does not stop the loop, so the
    // maps that are there still get checked.
    EXPECT_EQ(files.size(), 64u);
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        SCOPED_TRACE(name);
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        auto map = game::ParseLevelMap(text.str(), name + ".map");
        ASSERT_TRUE(map.ok()) << map.error();

        auto loaded = world.resources().LoadTemplate("LevelScene/" + name);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        // The first star opens the result, the second follows the pointer to the template's root
        // object.
        const GameObject& t = **loaded;
        EXPECT_EQ(t.name(), name);
        // Compares both ways: a lift that is missing and a lift the map does not ask for both
        // fail.
        EXPECT_EQ(t.Find("Env_End") != nullptr, map->endLift.has_value());
        ASSERT_NE(t.Find("Env_Start"), nullptr);

        const GameObject* floors = t.Find("Floors");
        ASSERT_NE(floors, nullptr);
        ASSERT_GT(floors->childCount(), 0u);
        EXPECT_EQ(floors->child(0)->layer(), game::Layer::Ground);
        EXPECT_NE(floors->child(0)->GetComponent<engine::BoxCollider>(), nullptr);

        const GameObject* enemies = t.Find("EnemyParent");
        ASSERT_NE(enemies, nullptr);
        // Has to stop the test on a mismatch, because the loop uses one index for both lists.
        // Template and map must also keep their enemies in the same order.
        ASSERT_EQ(enemies->childCount(), map->enemies.size());
        for (size_t i = 0; i < enemies->childCount(); ++i) {
            const GameObject& object = *enemies->child(i);
            const game::MapEnemy& listed = map->enemies[i];
            EXPECT_EQ(object.layer(), game::Layer::Enemy) << object.name();
            const auto* body = object.GetComponent<engine::RigidBody>();
            ASSERT_NE(body, nullptr) << object.name();
            EXPECT_TRUE(body->freezeRotation());
            const auto* enemy = object.GetComponent<game::Enemy>();
            ASSERT_NE(enemy, nullptr) << object.name();
            EXPECT_EQ(enemy->shootstate, listed.kind->shoot) << object.name();
            EXPECT_EQ(enemy->gunType, listed.gun) << object.name();
            EXPECT_EQ(enemy->type, listed.patrol) << object.name();
            // Checked only where the map sets a wait time of its own; otherwise the field is empty
            // and there is nothing to compare.
            if (listed.overrides.wait_time) {
                EXPECT_EQ(enemy->wait_time, *listed.overrides.wait_time) << object.name();
            }
            // Guards the indexing below, which walks both paths with the same k.
            ASSERT_EQ(enemy->patrol_path.size(), listed.points.size()) << object.name();
            // Compares pointers, not positions: for point a the enemy must refer to the very
            // object PatrolPoints/Point_a inside this template.
            for (size_t k = 0; k < listed.points.size(); ++k)
                EXPECT_EQ(enemy->patrol_path[k].get(), t.Find(std::string("PatrolPoints/Point_") + listed.points[k]))
                    << object.name() << " point " << k;
        }
    }
}

TEST(LevelMapContent, EveryMapPassesTheMapChecks) {
    // Uses the form that reads the level table from the content tree, so a missing or broken table
    // fails here as well.
    const auto faults = game::CheckLevelMaps(STILLFIRE_CONTENT_DIR);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << Joined(faults);
}

}  // namespace
