/*
 * Checks level maps against the level table and the needs of play, gathering faults as lines of
 * text instead of stopping at the first. The path overload of CheckLevelMaps loads the table and
 * passes it to the other, which parses each map the table calls for, runs CheckLevelMap on it and
 * then looks for map files the table does not account for. CheckLevelMap builds on what the parser
 * has settled, such as enemies tied to their cells, and its floor rules rest on WalkableAt. Points
 * given as glm::vec2 lie on the floor plane, with y holding the world z.
 */
#include "game/level/map/LevelMapCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Resources.h"
#include "game/core/DataTables.h"
#include "game/level/LevelNames.h"
#include "game/level/map/LevelMapGeometry.h"
#include "game/level/map/LevelMapTemplate.h"
#include "game/level/map/LevelMapText.h"

namespace game {

namespace {

std::string Fault(const LevelMap& map, int line, const std::string& what) {
    return map_text::LineMessage(map.fileName, line, what);
}

// Two significant digits, enough for the short distances reported here: 4.61 becomes "4.6" and 6
// stays "6".
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2g", v);
    return buf;
}

// Whether a body standing at the given height (platform or floor) can walk on the cell.
bool WalkableAt(const LevelMap& map, int column, int row, bool raised) {
    // Cells off the grid count as not walkable, so callers may ask about neighbours of edge cells
    // without testing bounds first.
    if (!map.Inside(column, row)) return false;
    const MapCell& cell = map.At(column, row);
    switch (cell.kind) {
        case CellKind::Floor:
        case CellKind::StartLift:
        case CellKind::EndLift: return !raised;
        case CellKind::Platform: return raised;
        case CellKind::NoiseZone:
        case CellKind::EnemyMark:
        // These marks replace the floor character in the grid, so only the cell's raised flag
        // tells which height they stand at.
        case CellKind::PatrolPoint: return cell.raised == raised;
        case CellKind::Ramp: return true;  // joins both heights
        default: return false;
    }
}

// Meant for a cell that WalkableAt has refused at the same height. The default case is then a
// floor at the other height: seen from the platform it is a drop, seen from the floor it is the
// platform's side.
const char* BlockerName(const LevelMap& map, int column, int row, bool raised) {
    if (!map.Inside(column, row)) return "the edge of the floor";
    switch (map.At(column, row).kind) {
        case CellKind::Wall: return "a wall";
        case CellKind::AirWall: return "an air wall";
        case CellKind::Crate:
        case CellKind::LowWall: return "cover";
        case CellKind::Void: return "the edge of the floor";
        default: return raised ? "the platform's edge" : "the platform's side";
    }
}

// A spot where an enemy stands or walks to: on walkable floor, clear of walls, cover and
// edges by the clearance, and not sealed into its own cell.
void CheckSpot(const LevelMap& map, glm::vec2 at, bool raised, int line, const std::string& who,
               std::vector<std::string>& faults) {
    // The cell under the point itself, which an enemy's offset may have moved out of its marked
    // cell. `raised` still comes from the marked cell, so an offset that leads from the platform
    // onto plain floor is a fault.
    const auto cell = map.CellAt(at.x, at.y);
    if (!cell || !WalkableAt(map, cell->column, cell->row, raised)) {
        faults.push_back(Fault(map, line, who + " does not stand on walkable floor"));
        return;
    }
    // The 3 x 3 block around the spot is enough: any cell further out is at least 1 away, beyond
    // the clearance of 0.5.
    for (int r = cell->row - 1; r <= cell->row + 1; ++r)
        for (int c = cell->column - 1; c <= cell->column + 1; ++c) {
            if (WalkableAt(map, c, r, raised)) continue;
            const float x0 = map.CellMinX(c), x1 = x0 + 1.0f, z1 = map.CellMaxZ(r), z0 = z1 - 1.0f;
            // Distance from the point to the cell's square, where an axis adds nothing if the
            // point lies within the square's span on it. From a cell's centre a side neighbour is
            // 0.5 away and a diagonal one about 0.71.
            const float dx = std::max({x0 - at.x, 0.0f, at.x - x1}), dz = std::max({z0 - at.y, 0.0f, at.y - z1});
            const float distance = std::sqrt(dx * dx + dz * dz);
            // A mark at its cell's centre is exactly 0.5 from a wall next door and must pass, so
            // the small tolerance absorbs rounding. With an offset of 0.1 toward that wall the
            // distance is 0.4 and the spot is refused.
            if (distance < MarkClearance - 1e-4f) {
                faults.push_back(Fault(map, line,
                                       who + " is " + Number(distance) + " from " + BlockerName(map, c, r, raised) +
                                           ": keep it at least 0.5 clear so the navmesh does not strand it"));
                // One clearance fault per spot; the gap tests below run only for spots that keep
                // their distance.
                return;
            }
        }
    const int c = cell->column, r = cell->row;
    // Only the four side neighbours count here, since a diagonal cell alone gives no way out. Row
    // r - 1 is the far side because rows run from +z to near.
    const bool left = WalkableAt(map, c - 1, r, raised), right = WalkableAt(map, c + 1, r, raised);
    const bool far = WalkableAt(map, c, r - 1, raised), near = WalkableAt(map, c, r + 1, raised);
    if (!left && !right && !far && !near)
        faults.push_back(Fault(map, line, who + " is walled in: no floor beside it leads anywhere"));
    else if ((!left && !right) || (!far && !near))
        // A gap one cell wide keeps a sliver of 0.2 once both sides are eroded by 0.4.
        faults.push_back(Fault(map, line, who + " is squeezed into a gap one cell wide, which the navmesh closes"));
}

void CheckLiftDoor(const LevelMap& map, CellPos block, bool start, std::vector<std::string>& faults) {
    // The start cabin opens toward +z (the row above its block), the end cabin toward -z.
    const int row = start ? block.row - 1 : block.row + LiftSize;
    // Only the two middle columns of the four are tested, at floor height; a ramp also passes, as
    // it joins both heights.
    for (int c = block.column + 1; c <= block.column + 2; ++c)
        if (!WalkableAt(map, c, row, false)) {
            // A start lift in row 0 puts the door row at -1, which has no line in the file, so the
            // message names the nearest grid row instead. Columns are reported counting from 1.
            faults.push_back(Fault(map, map.LineOfRow(std::clamp(row, 0, map.rows - 1)),
                                   std::string(start ? "the start lift opens toward +z" : "the end lift opens toward -z") +
                                       " onto column " + std::to_string(c + 1) + ", which is not floor"));
            return;
        }
}

}  // namespace

// World x and z are measured from the lift block's centre, so this comes to (0, 2) on every map:
// -2 + 2 across and the block's far edge at z = 2.
glm::vec2 StartLiftDoor(const LevelMap& map) {
    // The cabin opens toward +z: its door is the middle of the block's far edge.
    return {map.CellMinX(map.startLift.column) + LiftSize / 2.0f, map.CellMaxZ(map.startLift.row)};
}

bool ClearSightOnGrid(const LevelMap& map, glm::vec2 from, glm::vec2 to) {
    const float length = glm::length(to - from);
    // Samples the line at steps of about 0.05 or less: a length of 0.12 gives 3 steps and so 2
    // points between the ends. The minimum of 1 avoids dividing by zero when both points coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.05f)));
    // The end points are left out, so only what lies between them can hide one from the other.
    for (int i = 1; i < steps; ++i) {
        const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        const auto cell = map.CellAt(p.x, p.y);
        if (!cell) continue;  // off the grid: nothing stands there
        const CellKind kind = map.At(*cell).kind;
        if (kind == CellKind::Wall || kind == CellKind::Crate) return false;
    }
    return true;
}

std::vector<std::string> CheckLevelMap(const LevelMap& map, int levelNum, bool lastOfLevel) {
    std::vector<std::string> faults;
    const std::string level = LevelRowKey(levelNum);

    if (lastOfLevel && map.endLift)
        faults.push_back(Fault(map, map.LineOfRow(map.endLift->row),
                               "the last mini level of " + level + " ends with the success screen: it has no end lift"));
    if (!lastOfLevel && !map.endLift)
        faults.push_back(Fault(map, map.gridLine, "an end lift ('*' block) is needed: " + level + " goes on after this mini level"));
    CheckLiftDoor(map, map.startLift, true, faults);
    if (map.endLift) CheckLiftDoor(map, *map.endLift, false, faults);

    if (map.enemies.empty())
        faults.push_back(Fault(map, map.gridLine, "no enemies: the lift opens when the last enemy dies, so a mini level needs one"));
    const bool hasBoss = std::any_of(map.enemies.begin(), map.enemies.end(),
                                     [](const MapEnemy& e) { return e.kind->shoot == EnemyShootType::Boss; });
    // Level 0 is exempt: its last mini level needs no boss.
    if (lastOfLevel && levelNum >= 1 && !hasBoss)
        faults.push_back(Fault(map, map.gridLine, "the last mini level of " + level + " is a boss room: it needs a Boss"));
    if (map.name == "Level0_0") {
        // A hint counts only if its name and shown state match and its text is not empty.
        auto has = [&](const char* name, bool shown) {
            return std::any_of(map.hints.begin(), map.hints.end(),
                               [&](const MapHint& h) { return h.name == name && h.shown == shown && !h.text.empty(); });
        };
        if (!has(level_names::kMoveHint, true) || !has(level_names::kShootHint, false))
            faults.push_back(Fault(map, 1, "the guide level's first mini level needs the hints 01 (shown) and 02 (hidden)"));
    }

    // Patrol letters used by at least one enemy. The enemy loop must fill this before the patrol
    // point loop looks for letters nobody walks to; the opposite case, a letter missing from the
    // grid, is refused by the parser.
    std::set<char> walked;
    for (const MapEnemy& enemy : map.enemies) {
        const glm::vec3 at = map.EnemyPosition(enemy);
        CheckSpot(map, {at.x, at.z}, map.At(enemy.cell).raised, enemy.line,
                  "enemy '" + std::string(1, enemy.mark) + "'", faults);
        walked.insert(enemy.points.begin(), enemy.points.end());
    }
    for (const auto& [letter, cell] : map.patrolPoints) {
        const std::string who = "patrol point '" + std::string(1, letter) + "'";
        const glm::vec3 at = map.CellCentre(cell);
        CheckSpot(map, {at.x, at.z}, map.At(cell).raised, map.LineOfRow(cell.row), who, faults);
        if (!walked.count(letter))
            faults.push_back(Fault(map, map.LineOfRow(cell.row), who + " is on the map but no enemy walks to it"));
    }

    if (hasBoss) {
        const auto bosses = std::count_if(map.enemies.begin(), map.enemies.end(),
                                          [](const MapEnemy& e) { return e.kind->shoot == EnemyShootType::Boss; });
        // Everyone who is not a boss counts as a guard. Six guards pass and a seventh is a fault;
        // this applies to any map with a boss, not just the last of a level.
        const auto guards = static_cast<long>(map.enemies.size()) - bosses;
        if (bosses > 1)
            faults.push_back(Fault(map, map.gridLine, "a boss room has one boss, this one " + std::to_string(bosses)));
        if (guards > MaxBossGuards)
            faults.push_back(Fault(map, map.gridLine,
                                   "the boss has " + std::to_string(guards) + " guards: a boss room holds the boss and at most " +
                                       std::to_string(MaxBossGuards) + ", not a swarm"));
    }
    const glm::vec2 door = StartLiftDoor(map);
    for (const MapEnemy& enemy : map.enemies) {
        const glm::vec3 at = map.EnemyPosition(enemy);
        const float distance = glm::length(glm::vec2(at.x, at.z) - door);
        // The cheap distance test comes first, so the line is sampled only for enemies near the
        // door. An enemy at (3, 5.5) is about 4.6 from the door at (0, 2) and needs cover in
        // between, while one exactly 6 away passes.
        if (distance < DoorQuietRadius && ClearSightOnGrid(map, door, {at.x, at.z}))
            faults.push_back(Fault(map, enemy.line,
                                   "enemy '" + std::string(1, enemy.mark) + "' starts " + Number(distance) +
                                       " from the start lift's door in plain sight of it: keep it " +
                                       Number(DoorQuietRadius) + " away or behind a wall or a tall crate"));
    }

    for (const MapRamp& ramp : map.ramps) {
        const float angle = RampAngle(map, ramp);
        if (angle > MaxRampAngle)
            faults.push_back(Fault(map, map.LineOfRow(ramp.cells.row0),
                                   "the ramp at column " + std::to_string(ramp.cells.column0 + 1) + " rises at " +
                                       std::to_string(static_cast<int>(std::lround(angle))) +
                                       " degrees: make it longer (35 at most)"));
    }

    for (int r = 0; r < map.rows; ++r)
        for (int c = 0; c < map.columns; ++c) {
            // Asked at both heights, so platform cells are held to the band as well as floor
            // cells.
            const bool walkable = WalkableAt(map, c, r, false) || WalkableAt(map, c, r, true);
            const float x0 = map.CellMinX(c);
            // The whole cell must fit the band. With the start lift at column 20, column 8 spans
            // -14 to -13 and column 35 spans 13 to 14, so both pass, while columns 7 and 36 do
            // not.
            if (walkable && (x0 < -PlayableHalfWidth || x0 + 1.0f > PlayableHalfWidth)) {
                faults.push_back(Fault(map, map.LineOfRow(r),
                                       "floor at column " + std::to_string(c + 1) +
                                           " lies outside the band x -14..14 that the camera follows"));
                // Ends the outer loop along with the inner one: a single fault is enough, where a
                // wide map would otherwise give one per cell.
                r = map.rows;
                break;
            }
        }
    return faults;
}

std::vector<std::string> CheckLevelMaps(const std::filesystem::path& contentRoot) {
    const std::filesystem::path tablePath = contentRoot / "data" / "LevelData.json";
    bool read = false;
    const std::string tableText = engine::ReadFileOrEmpty(tablePath, &read);
    // Without a table there is nothing to hold the maps to, so the single message is the whole
    // result.
    if (!read) return {tablePath.generic_string() + ": cannot read the level table"};
    auto table = ParseLevelTable(tableText);
    if (!table) return {tablePath.generic_string() + ": " + table.error()};
    return CheckLevelMaps(contentRoot, *table);
}

std::vector<std::string> CheckLevelMaps(const std::filesystem::path& contentRoot, const LevelTable& table) {
    namespace fs = std::filesystem;
    std::vector<std::string> faults;
    bool read = false;
    std::set<std::string> expected;
    for (int n = 0; n < LevelRowCount; ++n) {
        const auto row = table.find(LevelRowKey(n));
        if (row == table.end()) continue;  // the table's own parser refuses a missing row
        const int count = static_cast<int>(row->second.MiniLevel.size());
        for (int m = 0; m < count; ++m) {
            const std::string name = "Level" + std::to_string(n) + "_" + std::to_string(m);
            const std::string shown = LevelMapDisplayName(contentRoot, name);
            // Noted before the file is read, so a map that fails to parse is not reported again as
            // a stray.
            expected.insert(name);
            const std::string text = engine::ReadFileOrEmpty(contentRoot / "levels" / (name + ".map"), &read);
            if (!read) {
                faults.push_back(shown + ": missing: " + LevelRowKey(n) + " has " + std::to_string(count) + " mini levels");
                continue;
            }
            auto map = ParseLevelMap(text, shown);
            if (!map) {
                faults.push_back(map.error());
                continue;
            }
            // Mini levels count from 0, so in a level of 3 only m = 2 is checked as the last.
            auto more = CheckLevelMap(*map, n, m == count - 1);
            faults.insert(faults.end(), more.begin(), more.end());
        }
    }

    std::error_code ec;
    std::vector<std::string> strays;
    // With the error code a folder that cannot be opened gives an empty walk instead of an
    // exception; maps expected in it have been reported as missing above.
    for (const auto& entry : fs::directory_iterator(contentRoot / "levels", ec))
        if (entry.path().extension() == ".map" && !expected.count(entry.path().stem().string()))
            strays.push_back(LevelMapDisplayName(contentRoot, entry.path().stem().string()) +
                             ": no mini level of the level table is called this");
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(strays.begin(), strays.end());
    faults.insert(faults.end(), strays.begin(), strays.end());
    return faults;
}

}  // namespace game
