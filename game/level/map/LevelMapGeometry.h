#pragma once
// The solid pieces of a mini level, worked out from its map: floors merged into few large
// boxes, ramps as tilted boxes whose top joins floor and platform, one box per straight run of
// wall, air wall, crates or low wall, and the noise zones' trigger boxes. The template
// expander turns them into objects; the map checks measure against them.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/core/Layers.h"
#include "game/level/map/LevelMap.h"

namespace game {

constexpr float FloorThickness = 1.0f;
constexpr float RampThickness = 0.5f;
constexpr float NoiseZoneHeight = 2.0f;

struct MapBox {
    std::string name;  // "Floor_1", "Platform_1", "Ramp_1", "Wall_1", "Crate_1", "LowWall_1", ...
    int layer = game::Layer::Default;
    glm::vec3 position{0.0f};  // of the object
    glm::vec3 rotation{0.0f};  // Euler degrees (ramps are tilted)
    glm::vec3 center{0.0f};    // of the box, from the object
    glm::vec3 size{1.0f};
    bool trigger = false;
    CellRect cells;  // the cells it stands on
};

struct LevelGeometry {
    std::vector<MapBox> floors;  // floors at y = 0 and platforms, top at their height
    std::vector<MapBox> ramps;
    std::vector<MapBox> walls;
    std::vector<MapBox> airWalls;
    std::vector<MapBox> cover;  // crates and low walls
    std::vector<MapBox> noiseZones;
};

LevelGeometry BuildLevelGeometry(const LevelMap& map);

// Walls and air walls stand this high; on a map with a platform they rise by its height so an
// enemy on the platform cannot look over them.
float WallTop(const LevelMap& map);

// The slope of a ramp in degrees.
float RampAngle(const LevelMap& map, const MapRamp& ramp);

}  // namespace game
