#pragma once
// A mini level as written in content/levels/Level{n}_{m}.map: a small header, a grid of
// characters (one unit per cell, top row the far end) and the list of its enemies. The parser
// checks everything it can see in one file and names the file, the line and, in the grid, the
// column of the first fault. docs/LEVELS.md describes the format with an example.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Expected.h"
#include "game/core/GunTypes.h"
#include "game/enemies/Enemy.h"
#include "game/level/map/EnemyKinds.h"

namespace game {

enum class CellKind : uint8_t {
    Void,         // '~'  nothing: no floor, nothing stops you falling
    Floor,        // '.'
    Platform,     // '='  raised floor at the header's platform height
    Wall,         // '#'
    AirWall,      // ':'  invisible; stops walkers only
    Ramp,         // '^' 'v' '<' '>'  rising toward +z, -z, -x, +x
    Crate,        // '+'  tall cover, hides the soldier from an enemy's eyes
    LowWall,      // '-'  low cover: stops the soldier's shots, not an enemy's eyes
    StartLift,    // '@'  the 4 x 4 block of the start lift, centred on the world origin
    EndLift,      // '*'  the 4 x 4 block of the end lift
    NoiseZone,    // '!'  floor that alerts nearby enemies when walked on
    EnemyMark,    // '1'-'9', 'A'-'Z'  an enemy of the list, standing here
    PatrolPoint,  // 'a'-'z' but 'v'  a patrol point
};

enum class RampRise : uint8_t { North, South, West, East };  // +z, -z, -x, +x

struct MapCell {
    CellKind kind = CellKind::Void;
    RampRise rise = RampRise::North;  // ramps only
    char mark = 0;                    // enemy marks and patrol points
    bool raised = false;              // stands on the platform rather than on the floor
};

struct CellPos {
    int column = 0;
    int row = 0;
    bool operator==(const CellPos&) const = default;
};

// Settings an enemy line may give, each set on the Enemy field of the same name.
struct EnemyOverrides {
    std::optional<float> move_speed, run_speed, rotate_speed, fall_speed, wait_time, alert_wait_time,
        alert_walk_time, memory_duration;
    std::optional<bool> use_pathfind;
};

struct FloatSetting {
    std::string_view name;
    std::optional<float> EnemyOverrides::*member;
};
inline constexpr std::array<FloatSetting, 8> FloatSettings{{
    {"move_speed", &EnemyOverrides::move_speed},
    {"run_speed", &EnemyOverrides::run_speed},
    {"rotate_speed", &EnemyOverrides::rotate_speed},
    {"fall_speed", &EnemyOverrides::fall_speed},
    {"wait_time", &EnemyOverrides::wait_time},
    {"alert_wait_time", &EnemyOverrides::alert_wait_time},
    {"alert_walk_time", &EnemyOverrides::alert_walk_time},
    {"memory_duration", &EnemyOverrides::memory_duration},
}};

struct MapEnemy {
    char mark = 0;
    int line = 0;  // its line in the enemy list
    const EnemyKind* kind = nullptr;
    GunType gun = GunType::PistolDefault;
    EnemyPatrolType patrol = EnemyPatrolType::Rewind;
    std::vector<char> points;  // patrol point letters, in walking order
    EnemyOverrides overrides;
    std::optional<float> yaw;  // degrees about y, 0 facing +z; unset: toward its first point
    glm::vec2 offset{0.0f};    // (x, z) from its cell's centre
    CellPos cell;
};

// A block of cells, corners inclusive.
struct CellRect {
    int column0 = 0, row0 = 0, column1 = 0, row1 = 0;
    int Columns() const { return column1 - column0 + 1; }
    int Rows() const { return row1 - row0 + 1; }
};

struct MapRamp {
    CellRect cells;
    RampRise rise = RampRise::North;
};

struct MapHint {
    std::string name;  // "01"
    bool shown = true;
    std::string text;
    int line = 0;
};

struct LevelMap {
    std::string fileName;  // as given to the parser; every message starts with it
    std::string name;      // the file's stem, "Level3_1": the template root's name
    float platformHeight = 1.5f;
    float noiseAlertRange = 20.0f;
    float noiseCooldown = 4.0f;
    std::vector<MapHint> hints;

    int gridLine = 0;  // the line of the first grid row
    int columns = 0;
    int rows = 0;
    std::vector<MapCell> cells;  // row-major, row 0 the far end
    CellPos startLift;           // top-left cell of each 4 x 4 lift block
    std::optional<CellPos> endLift;
    std::vector<MapRamp> ramps;
    std::vector<CellRect> noiseZones;
    std::vector<MapEnemy> enemies;  // in list order
    std::map<char, CellPos> patrolPoints;

    bool Inside(int column, int row) const { return column >= 0 && row >= 0 && column < columns && row < rows; }
    const MapCell& At(int column, int row) const { return cells[static_cast<size_t>(row * columns + column)]; }
    const MapCell& At(CellPos p) const { return At(p.column, p.row); }
    int LineOfRow(int row) const { return gridLine + row; }
    bool HasPlatform() const;

    // World placement. The start lift block's centre is the origin; columns run -x to +x,
    // rows far (+z) to near.
    float CellMinX(int column) const { return static_cast<float>(column - startLift.column - 2); }
    float CellMaxZ(int row) const { return static_cast<float>(startLift.row + 2 - row); }
    float LevelOf(const MapCell& cell) const { return cell.raised ? platformHeight : 0.0f; }
    glm::vec3 CellCentre(CellPos p) const;  // on the cell's floor
    glm::vec3 EndLiftCentre() const;        // only with an end lift
    glm::vec3 EnemyPosition(const MapEnemy& enemy) const;
    // The cell under a world point (x, z), if the grid has one there.
    std::optional<CellPos> CellAt(float x, float z) const;
};

constexpr float WallHeight = 3.0f;
constexpr float CrateHeight = 1.8f;
constexpr float LowWallHeight = 0.9f;
constexpr int LiftSize = 4;

engine::Expected<LevelMap> ParseLevelMap(std::string_view text, std::string_view fileName);

// The map character of each patrol kind in enemy lines: "rewind", "loop", "facing".
std::string_view PatrolKindWord(EnemyPatrolType type);

}  // namespace game
