/*
 * Gathers a level's box colliders, turns them into a navigation mesh and hands that to the world's
 * navigation. UseLevelNavigation is the path with reuse: it fingerprints the boxes, then tries the
 * mesh kept in memory, the bake file and a fresh build, in that order. BuildLevelNavigation builds
 * without looking at either store. Baking and building both take their input from LevelNavBoxes,
 * which is what lets the fingerprint of a bake match that of the level at run time.
 */
#include "game/level/LevelNavigation.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/navigation/NavSceneGeometry.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Layers.h"
#include "game/level/LevelNames.h"

namespace game {

namespace {
constexpr std::string_view kLevelScenePrefix = "LevelScene/";
constexpr std::string_view kBakeFolder = "navmesh/";
constexpr std::string_view kBakeExtension = ".nav";

// The bake of `templatePath` when there is one made from `fingerprint`'s input.
std::unique_ptr<engine::NavMesh> MeshFromBake(engine::World& world, std::string_view templatePath,
                                              const std::vector<engine::NavBox>& boxes, uint64_t fingerprint) {
    auto file = world.resources().ResolveFile(LevelNavBakePath(templatePath));
    if (!file) return nullptr;  // not baked (a build without the bake, a map added since)
    auto bake = engine::ReadNavBake(*file);
    if (!bake) {
        std::fprintf(stderr, "%s; building the navmesh instead\n", bake.error().c_str());
        return nullptr;
    }
    // A stale bake is passed over without a message, unlike an unreadable one; its tile would
    // describe walls and floors that the level no longer has.
    if (bake->fingerprint != fingerprint) return nullptr;  // baked from another version of the map
    // The mesh is made from the boxes as well as the tile, so the fingerprint has to be compared
    // first: it shows that the two belong together.
    auto mesh = engine::NavMesh::FromTile(boxes, bake->tile);
    if (!mesh) {
        std::fprintf(stderr, "%s: %s; building the navmesh instead\n", file->string().c_str(), mesh.error().c_str());
        return nullptr;
    }
    return std::move(*mesh);
}
}  // namespace

std::vector<engine::NavBox> LevelNavBoxes(const engine::GameObject& level) {
    using engine::LayerBit;
    namespace L = game::Layer;
    const uint32_t walkable = LayerBit(L::Ground) | LayerBit(L::Slope);
    const uint32_t obstacles = LayerBit(L::Wall) | LayerBit(L::AirWall) | LayerBit(L::Cover);
    // The end lift's door is no wall: it opens when the mini level is cleared, and the lift's
    // cabin must count as reachable.
    std::vector<const engine::BoxCollider*> doors;
    // A level without an end lift, or a lift without a box, leaves the list empty and no collider
    // is left out.
    if (const engine::GameObject* end = level.Find(level_names::kEndLift))
        if (const auto* door = end->GetComponent<engine::BoxCollider>()) doors.push_back(door);
    std::vector<engine::NavBox> boxes;
    boxes.reserve(256);
    engine::CollectNavBoxes(level, walkable, obstacles, boxes, doors);
    return boxes;
}

engine::Expected<std::unique_ptr<engine::NavMesh>> BuildLevelNavMesh(const engine::GameObject& level) {
    return engine::NavMesh::Build(LevelNavBoxes(level));
}

engine::Expected<engine::NavBake> BakeLevelNavMesh(const engine::GameObject& level) {
    return engine::BakeNavMesh(LevelNavBoxes(level));
}

void BuildLevelNavigation(engine::World& world, const engine::GameObject& level) {
    engine::NavigationWorld* navigation = world.navigation();
    if (!navigation) return;
    auto mesh = BuildLevelNavMesh(level);
    if (!mesh) {
        std::fprintf(stderr, "%s: no navmesh: %s\n", level.name().c_str(), mesh.error().c_str());
        // Clearing the mesh keeps the navigation from going on with the one of an earlier level.
        navigation->SetNavMesh(nullptr);
        return;
    }
    navigation->SetNavMesh(std::move(*mesh));
}

std::string LevelNavBakePath(std::string_view templatePath) {
    std::string_view name = templatePath;
    // A path without the prefix is taken as it is, so "Level3_1" and "LevelScene/Level3_1" both
    // give "navmesh/Level3_1.nav".
    if (name.starts_with(kLevelScenePrefix)) name.remove_prefix(kLevelScenePrefix.size());
    return std::string(kBakeFolder) + std::string(name) + std::string(kBakeExtension);
}

LevelNavSource UseLevelNavigation(engine::World& world, const engine::GameObject& level, std::string_view templatePath) {
    engine::NavigationWorld* navigation = world.navigation();
    if (!navigation) return LevelNavSource::None;
    // The boxes are collected even when a kept mesh will do, because their fingerprint is what
    // proves that mesh still fits.
    const std::vector<engine::NavBox> boxes = LevelNavBoxes(level);
    const uint64_t fingerprint = engine::NavInputFingerprint(boxes);
    engine::NavMeshCache& kept = navigation->keptMeshes();
    if (std::shared_ptr<engine::NavMesh> mesh = kept.Find(templatePath, fingerprint)) {
        navigation->SetNavMesh(std::move(mesh));
        return LevelNavSource::Kept;
    }
    LevelNavSource source = LevelNavSource::Baked;
    // Null stands for a missing, stale or unreadable bake alike, so the one test below sends each
    // of them to a build.
    std::shared_ptr<engine::NavMesh> mesh = MeshFromBake(world, templatePath, boxes, fingerprint);
    if (!mesh) {
        source = LevelNavSource::Built;
        auto built = engine::NavMesh::Build(boxes);
        if (!built) {
            std::fprintf(stderr, "%s: no navmesh: %s\n", level.name().c_str(), built.error().c_str());
            // A failed build returns before Keep, so the failure is not remembered and the next
            // visit tries again.
            navigation->SetNavMesh(nullptr);
            return LevelNavSource::None;
        }
        mesh = std::move(*built);
    }
    // Keep has to come before the move below, which leaves `mesh` empty.
    kept.Keep(templatePath, fingerprint, mesh);
    navigation->SetNavMesh(std::move(mesh));
    return source;
}

}  // namespace game
