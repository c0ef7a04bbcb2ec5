// A mini level's navmesh comes from its build-time bake or from the mesh kept from its last
// visit, never from one made of other boxes: for every shipped map the level as the game builds
// it matches its bake and its mesh answers as one built on the spot; a changed level or another
// map gets a mesh of its own; a bake of other boxes or a damaged one is passed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavigationWorld.h"
#include "game/core/DataTables.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GameSession.h"
#include "game/level/LevelNames.h"
#include "game/level/LevelNavigation.h"
#include "game/level/LiftNames.h"
#include "game/level/MapManager.h"
#include "unit/level/MainSceneFixture.h"

namespace game {
void PrintTo(LevelNavSource source, std::ostream* out) {
    static const char* const names[] = {"None", "Kept", "Baked", "Built"};
    *out << names[static_cast<int>(source)];
}
}  // namespace game

namespace {

using game::LevelNavSource;
using game::MapManager;

// What the game asks of a level's mesh: its floor points a metre apart (the built-in player's
// firing spots), and the ways from the start lift to the end lift and to every enemy.
struct Answers {
    int polygons = 0;
    std::vector<glm::vec3> grid;
    std::vector<std::vector<glm::vec3>> paths;
};

Answers Ask(const engine::NavMesh& mesh, const engine::GameObject& level) {
    Answers a;
    a.polygons = mesh.polygonCount();
    mesh.GridPoints(1.0f, a.grid);
    std::vector<glm::vec3> targets;
    if (const engine::GameObject* end = level.Find(game::level_names::kEndLift))
        if (const engine::GameObject* point = end->FindInDescendants(game::lift_names::kPlayerPoint))
            targets.push_back(point->transform().position());
    if (const engine::GameObject* enemies = level.Find(game::level_names::kEnemyParent))
        for (size_t i = 0; i < enemies->childCount(); ++i) targets.push_back(enemies->child(i)->transform().position());
    for (const glm::vec3& to : targets) {
        std::vector<glm::vec3> corners;
        mesh.FindPath(glm::vec3(0.0f), to, corners);
        a.paths.push_back(corners);
    }
    return a;
}

std::string Name(int level, int mini) { return "Level" + std::to_string(level) + "_" + std::to_string(mini); }

class LevelNavigation : public testing_support::MainSceneFixture {};

TEST_F(LevelNavigation, EveryShippedMapAsBuiltMatchesItsBakeAndAnswersAsAFreshBuild) {
    MapManager& map = *MapManager::instance;
    engine::NavigationWorld& navigation = *world->navigation();
    int maps = 0;
    for (int level = 0; level < game::LevelRowCount; ++level) {
        const int minis = static_cast<int>(map.LevelRecord(level).MiniLevel.size());
        for (int mini = 0; mini < minis; ++mini, ++maps) {
            SCOPED_TRACE(Name(level, mini));
            game::GameManager::levelNum = level;
            game::GameData::GetInstance().SetMiniLevelNum(mini);
            map.DestoryLevelScene();
            map.CreateLevelScene();
            const engine::GameObject* model = map.GetLevelModel();
            const engine::NavMesh* used = navigation.navMesh();
            ASSERT_TRUE(model && used);

            const std::string path = MapManager::LevelTemplatePath(level, mini);
            auto file = world->resources().ResolveFile(game::LevelNavBakePath(path));
            ASSERT_TRUE(file.ok()) << file.error();
            auto bake = engine::ReadNavBake(*file);
            ASSERT_TRUE(bake.ok()) << bake.error();
            EXPECT_EQ(bake->fingerprint, engine::NavInputFingerprint(game::LevelNavBoxes(*model)))
                << "the level the game builds is not the one its bake was made from";

            auto fresh = game::BuildLevelNavMesh(*model);
            ASSERT_TRUE(fresh.ok()) << fresh.error();
            const Answers expected = Ask(**fresh, *model), got = Ask(*used, *model);
            EXPECT_EQ(got.polygons, expected.polygons);
            EXPECT_EQ(got.grid, expected.grid);
            EXPECT_EQ(got.paths, expected.paths);

            EXPECT_EQ(game::UseLevelNavigation(*world, *model, path), LevelNavSource::Kept);
            EXPECT_EQ(navigation.navMesh(), used) << "a second visit reuses the mesh";
        }
    }
    EXPECT_EQ(maps, 64);
    EXPECT_EQ(navigation.keptMeshes().size(), 64u);
}

// A level copied into a world of its own, with the build's bakes or with bakes of a test's own.
class LevelNavigationSources : public ::testing::Test {
protected:
    void Open(const std::filesystem::path& generatedRoot) {
        engine::WorldSettings settings = game::GameSession::ContentSettings();
        if (!generatedRoot.empty()) settings.generatedRoot = generatedRoot;
        session = std::make_unique<game::GameSession>(settings);
    }
    engine::GameObject& Copy(const std::string& mapName) {
        auto level = session->world().resources().LoadTemplate("LevelScene/" + mapName);
        EXPECT_TRUE(level.ok()) << level.error();
        return *session->world().Instantiate(**level, nullptr);
    }
    LevelNavSource Use(engine::GameObject& level, const std::string& mapName) {
        return game::UseLevelNavigation(session->world(), level, "LevelScene/" + mapName);
    }
    const engine::NavMesh* mesh() { return session->world().navigation()->navMesh(); }

    std::unique_ptr<game::GameSession> session;
};

TEST_F(LevelNavigationSources, AChangedLevelOrAnotherMapGetsAMeshOfItsOwn) {
    Open({});
    engine::GameObject& first = Copy("Level3_0");
    ASSERT_EQ(Use(first, "Level3_0"), LevelNavSource::Baked);
    const engine::NavMesh* baked = mesh();

    engine::GameObject& other = Copy("Level3_1");
    EXPECT_EQ(Use(other, "Level3_1"), LevelNavSource::Baked);
    EXPECT_NE(mesh(), baked);
    EXPECT_NE(mesh()->polygonCount(), baked->polygonCount());

    // The same map with one floor moved: neither the kept mesh nor the bake fits it.
    engine::GameObject* floors = first.Find("Floors");
    ASSERT_TRUE(floors && floors->childCount() > 0);
    engine::Transform& floor = floors->child(0)->transform();
    floor.SetLocalPosition(floor.localPosition() + glm::vec3(0.5f, 0, 0));
    EXPECT_EQ(Use(first, "Level3_0"), LevelNavSource::Built);
    auto fresh = game::BuildLevelNavMesh(first);
    ASSERT_TRUE(fresh.ok());
    EXPECT_EQ(Ask(*mesh(), first).grid, Ask(**fresh, first).grid);
    EXPECT_EQ(Use(first, "Level3_0"), LevelNavSource::Kept);
}

TEST_F(LevelNavigationSources, ABakeOfOtherBoxesOrADamagedOneIsPassedOver) {
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "navbakes";
    std::filesystem::create_directories(root / "navmesh");
    Open(root);
    // Level3_1's bake under Level3_0's name, and a damaged file for Level3_2.
    engine::GameObject& wrong = Copy("Level3_1");
    auto bake = game::BakeLevelNavMesh(wrong);
    ASSERT_TRUE(bake.ok()) << bake.error();
    ASSERT_TRUE(engine::WriteNavBake(root / "navmesh/Level3_0.nav", *bake).ok());
    std::ofstream(root / "navmesh/Level3_2.nav", std::ios::binary) << "SFNAVBAKE and then nothing sensible";

    engine::GameObject& first = Copy("Level3_0");
    EXPECT_EQ(Use(first, "Level3_0"), LevelNavSource::Built);
    auto fresh = game::BuildLevelNavMesh(first);
    ASSERT_TRUE(fresh.ok());
    EXPECT_EQ(mesh()->polygonCount(), (*fresh)->polygonCount());

    engine::GameObject& damaged = Copy("Level3_2");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Use(damaged, "Level3_2"), LevelNavSource::Built);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find((root / "navmesh/Level3_2.nav").string()), std::string::npos) << said;
    EXPECT_NE(said.find("building the navmesh instead"), std::string::npos) << said;
    EXPECT_EQ(Use(wrong, "Level3_1"), LevelNavSource::Built) << "no bake at all for it in this folder";
}

}  // namespace
