#pragma once
// Turns a level map into the mini level's template, in the engine's template format:
//
//   "Level3_1"     ZoneLook: the colours of the map's zone (LevelZones.h)
//     Floors       Floor_n, Platform_n      layer Ground, BoxCollider
//     Ramps        Ramp_n                   layer Slope, tilted BoxCollider
//     Walls        Wall_n                   layer Wall
//     AirWalls     AirWall_n                layer AirWall
//     Cover        Crate_n, LowWall_n       layer Cover; outside the harbour each cell of a run
//                                           carries the zone's prop, Prop_1, Prop_2, ...
//     NoiseZones   NoiseZone_n              layer 0, trigger BoxCollider, NoiseZone
//     PatrolPoints Point_a, Point_b, ...
//     EnemyParent  the enemies in list order, each a copy of "Enemies/<Kind>" with its Enemy
//                  fields set (patrol_path refers to PatrolPoints/Point_x)
//     Env_Start    a copy of "Lifts/StartLift" at the origin
//     Env_End      a copy of "Lifts/EndLift" at the end block's centre, when the map has one
//     01, 02 ...   guide hints (GuideHint), when the map's header has them
//
// RegisterLevelMapLoader lets Resources make "LevelScene/<name>" from content/levels/<name>.map.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/level/map/LevelMap.h"

namespace engine {
class Resources;
}

namespace game {

nlohmann::json ExpandLevelMap(const LevelMap& map);

void RegisterLevelMapLoader(engine::Resources& resources);

// "content/levels/Level3_1.map": the name a map file goes by in messages, from the content
// root's own folder name down.
std::string LevelMapDisplayName(const std::filesystem::path& contentRoot, std::string_view mapName);

}  // namespace game
