#pragma once
// The navmesh of a mini level: its floors and ramps, with walls, air walls and cover as
// obstacles. Building one takes most of a mini-level change, so the game builds each map's mesh
// ahead of time (tools/navbake writes one bake per map into the generated "navmesh/" folder)
// and keeps every mesh it has made for the next visit of the same map.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Expected.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBake.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace game {

// The boxes a level's mesh is made of: the box colliders of its floors, ramps, walls, air walls
// and cover (not the end lift's door, which opens).
std::vector<engine::NavBox> LevelNavBoxes(const engine::GameObject& level);

engine::Expected<std::unique_ptr<engine::NavMesh>> BuildLevelNavMesh(const engine::GameObject& level);
engine::Expected<engine::NavBake> BakeLevelNavMesh(const engine::GameObject& level);

// Builds the mesh and hands it to the world's navigation (none when the world has none).
void BuildLevelNavigation(engine::World& world, const engine::GameObject& level);

// Where a level's mesh came from when it was built by UseLevelNavigation.
enum class LevelNavSource { None, Kept, Baked, Built };

// The resource path of the bake of the level template `templatePath` ("LevelScene/Level3_1"
// bakes to "navmesh/Level3_1.nav").
std::string LevelNavBakePath(std::string_view templatePath);

// Hands the world's navigation the mesh of `level`, a copy of the template `templatePath`: the
// one kept from an earlier build of it, else its bake, else a new build (kept for next time).
// A kept mesh or a bake is used only when it was made from exactly the boxes `level` has now.
// A bake that cannot be read is said on stderr (with its file) and the mesh is built instead.
LevelNavSource UseLevelNavigation(engine::World& world, const engine::GameObject& level, std::string_view templatePath);

}  // namespace game
