#pragma once
// Content rules for the level maps, for the content validator. Beyond what the parser refuses
// on its own, they hold the maps to the level table and to what play needs: every mini level
// of levels 0..16 has a map that parses; the last of each level ends without an end lift and
// every other has one; the lifts open onto floor; enemies and patrol points stand on walkable
// floor at least 0.5 from walls, cover and edges and not in a gap one cell wide (the navmesh is
// eroded by the agents' radius and would strand them there); every map has enemies, every boss room a boss, the guide level's
// first map its two hints; ramps are not too steep; the walkable area stays within the band
// the camera follows; no enemy starts within sight of the start lift's door close by (the
// soldier steps out into a fight he cannot see coming); a boss room holds one boss and a few
// guards, not a crowd. Each fault reads "file:line: message"; nothing is printed.
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/DataTables.h"
#include "game/level/map/LevelMap.h"

namespace game {

constexpr float MarkClearance = 0.5f;   // from walls, cover and edges
constexpr float MaxRampAngle = 35.0f;   // degrees
constexpr float PlayableHalfWidth = 14.0f;  // walkable floor stays within x in [-14, 14]
// No enemy starts this close to the start lift's door with nothing between them that hides
// the soldier (a wall or a tall crate; low cover does not stop an enemy's eyes).
constexpr float DoorQuietRadius = 6.0f;
// A boss room's boss may have this many guards: one arena's share of a busy mini level, so
// that the fight is the boss and those beside it, never a swarm.
constexpr int MaxBossGuards = 6;

// Whether nothing on the grid hides a point from another at eye height: no wall and no tall
// crate lies on the straight line between them (low walls, floor and the platform do not).
bool ClearSightOnGrid(const LevelMap& map, glm::vec2 from, glm::vec2 to);
// The middle of the start lift's door, on the floor plane (x, z).
glm::vec2 StartLiftDoor(const LevelMap& map);

// The rules on one parsed map; `lastOfLevel` says whether it ends its level.
std::vector<std::string> CheckLevelMap(const LevelMap& map, int levelNum, bool lastOfLevel);

// Every map under <contentRoot>/levels against the table <contentRoot>/data/LevelData.json,
// or against the table given.
std::vector<std::string> CheckLevelMaps(const std::filesystem::path& contentRoot);
std::vector<std::string> CheckLevelMaps(const std::filesystem::path& contentRoot, const LevelTable& table);

}  // namespace game
