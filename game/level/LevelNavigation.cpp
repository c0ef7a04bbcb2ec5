#include "game/level/LevelNavigation.h"

#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavSceneGeometry.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Layers.h"
#include "game/level/LevelNames.h"

namespace game {

engine::Expected<std::unique_ptr<engine::NavMesh>> BuildLevelNavMesh(const engine::GameObject& level) {
    using engine::LayerBit;
    namespace L = game::Layer;
    const uint32_t walkable = LayerBit(L::Ground) | LayerBit(L::Slope);
    const uint32_t obstacles = LayerBit(L::Wall) | LayerBit(L::AirWall) | LayerBit(L::Cover);
    // The end lift's door is no wall: it opens when the mini level is cleared, and the lift's
    // cabin must count as reachable.
    std::vector<const engine::BoxCollider*> doors;
    if (const engine::GameObject* end = level.Find(level_names::kEndLift))
        if (const auto* door = end->GetComponent<engine::BoxCollider>()) doors.push_back(door);
    std::vector<engine::NavBox> boxes;
    boxes.reserve(256);
    engine::CollectNavBoxes(level, walkable, obstacles, boxes, doors);
    return engine::NavMesh::Build(boxes);
}

void BuildLevelNavigation(engine::World& world, const engine::GameObject& level) {
    engine::NavigationWorld* navigation = world.navigation();
    if (!navigation) return;
    auto mesh = BuildLevelNavMesh(level);
    if (!mesh) {
        std::fprintf(stderr, "%s: no navmesh: %s\n", level.name().c_str(), mesh.error().c_str());
        navigation->SetNavMesh(nullptr);
        return;
    }
    navigation->SetNavMesh(std::move(*mesh));
}

}  // namespace game
