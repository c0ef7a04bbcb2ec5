#pragma once
// The navmesh of a mini level: its floors and ramps, with walls, air walls and cover as
// obstacles, built when the mini level is built.
#include <memory>

#include "engine/core/Expected.h"

namespace engine {
class World;
class GameObject;
class NavMesh;
}  // namespace engine

namespace game {

engine::Expected<std::unique_ptr<engine::NavMesh>> BuildLevelNavMesh(const engine::GameObject& level);
// Builds the mesh and hands it to the world's navigation (none when the world has none).
void BuildLevelNavigation(engine::World& world, const engine::GameObject& level);

}  // namespace game
