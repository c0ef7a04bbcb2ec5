#include "game/level/map/LevelMapGeometry.h"

#include <cmath>

#include "game/level/map/CellRects.h"
#include "game/core/Layers.h"

namespace game {

namespace {

struct Footprint {
    float x, z, width, depth;  // centre and extent on the floor plane
};

Footprint FootprintOf(const LevelMap& map, const CellRect& r) {
    const float x0 = map.CellMinX(r.column0), x1 = map.CellMinX(r.column1) + 1.0f;
    const float z1 = map.CellMaxZ(r.row0), z0 = map.CellMaxZ(r.row1) - 1.0f;
    return {(x0 + x1) * 0.5f, (z0 + z1) * 0.5f, x1 - x0, z1 - z0};
}

// A box standing on the floor plane from `bottom` to `top`.
MapBox Upright(const LevelMap& map, const CellRect& r, std::string name, int layer, float bottom, float top) {
    const Footprint f = FootprintOf(map, r);
    MapBox box;
    box.name = std::move(name);
    box.layer = layer;
    box.position = {f.x, (bottom + top) * 0.5f, f.z};
    box.size = {f.width, top - bottom, f.depth};
    box.cells = r;
    return box;
}

bool StandsOnFloor(CellKind k) {
    return k == CellKind::Floor || k == CellKind::StartLift || k == CellKind::EndLift || k == CellKind::NoiseZone ||
           k == CellKind::EnemyMark || k == CellKind::PatrolPoint || k == CellKind::Crate || k == CellKind::LowWall;
}

void AddRuns(const LevelMap& map, std::vector<MapBox>& out, const char* prefix, int layer, float height,
             const std::function<bool(const MapCell&)>& test, int& counter) {
    const auto rects = SplitIntoRects(
        map.columns, map.rows,
        [&](int c, int r) { return test(map.At(c, r)) ? CellUse::Need : CellUse::Skip; }, false);
    for (const CellRect& r : rects) {
        const float bottom = map.LevelOf(map.At(r.column0, r.row0));
        out.push_back(Upright(map, r, prefix + std::to_string(++counter), layer, bottom, bottom + height));
    }
}

MapBox RampBox(const LevelMap& map, const MapRamp& ramp, int index) {
    const Footprint f = FootprintOf(map, ramp.cells);
    const float h = map.platformHeight;
    const bool alongZ = ramp.rise == RampRise::North || ramp.rise == RampRise::South;
    const float run = alongZ ? f.depth : f.width;
    const float across = alongZ ? f.width : f.depth;
    const float theta = std::atan2(h, run);
    const float slopeLength = std::sqrt(run * run + h * h);
    const float degrees = glm::degrees(theta);
    // The top face's centre sits halfway up; the box hangs half its thickness below it, along
    // the top face's normal.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    MapBox box;
    switch (ramp.rise) {
        case RampRise::North:  // tilted about x; the far (+z) end is high
            normal = {0.0f, std::cos(theta), -std::sin(theta)};
            box.rotation = {-degrees, 0.0f, 0.0f};
            break;
        case RampRise::South:
            normal = {0.0f, std::cos(theta), std::sin(theta)};
            box.rotation = {degrees, 0.0f, 0.0f};
            break;
        case RampRise::East:  // tilted about z; the +x end is high
            normal = {-std::sin(theta), std::cos(theta), 0.0f};
            box.rotation = {0.0f, 0.0f, degrees};
            break;
        case RampRise::West:
            normal = {std::sin(theta), std::cos(theta), 0.0f};
            box.rotation = {0.0f, 0.0f, -degrees};
            break;
    }
    box.name = "Ramp_" + std::to_string(index);
    box.layer = game::Layer::Slope;
    box.position = glm::vec3(f.x, h * 0.5f, f.z) - normal * (RampThickness * 0.5f);
    box.size = alongZ ? glm::vec3(across, RampThickness, slopeLength) : glm::vec3(slopeLength, RampThickness, across);
    box.cells = ramp.cells;
    return box;
}

}  // namespace

float WallTop(const LevelMap& map) { return WallHeight + (map.HasPlatform() ? map.platformHeight : 0.0f); }

float RampAngle(const LevelMap& map, const MapRamp& ramp) {
    const bool alongZ = ramp.rise == RampRise::North || ramp.rise == RampRise::South;
    return glm::degrees(std::atan2(map.platformHeight, static_cast<float>(alongZ ? ramp.cells.Rows() : ramp.cells.Columns())));
}

LevelGeometry BuildLevelGeometry(const LevelMap& map) {
    LevelGeometry g;

    // Floors at y = 0 may run on under walls, ramps and the platform, which lets a whole room
    // (often the whole map) be one box; void stays open.
    int floors = 0, platforms = 0;
    const auto ground = SplitIntoRects(
        map.columns, map.rows,
        [&](int c, int r) {
            const MapCell& cell = map.At(c, r);
            if (StandsOnFloor(cell.kind) && !cell.raised) return CellUse::Need;
            return cell.kind == CellKind::Void ? CellUse::Skip : CellUse::May;
        },
        true);
    for (const CellRect& r : ground)
        g.floors.push_back(Upright(map, r, "Floor_" + std::to_string(++floors), game::Layer::Ground, -FloorThickness, 0.0f));
    // A platform is a solid block from the floor up to its height.
    const auto raised = SplitIntoRects(
        map.columns, map.rows, [&](int c, int r) { return map.At(c, r).raised ? CellUse::Need : CellUse::Skip; }, false);
    for (const CellRect& r : raised)
        g.floors.push_back(Upright(map, r, "Platform_" + std::to_string(++platforms), game::Layer::Ground, 0.0f, map.platformHeight));

    int index = 0;
    for (const MapRamp& ramp : map.ramps) g.ramps.push_back(RampBox(map, ramp, ++index));

    const float wallTop = WallTop(map);
    int walls = 0, airWalls = 0, crates = 0, lowWalls = 0;
    AddRuns(map, g.walls, "Wall_", game::Layer::Wall, wallTop, [](const MapCell& c) { return c.kind == CellKind::Wall; }, walls);
    AddRuns(map, g.airWalls, "AirWall_", game::Layer::AirWall, wallTop,
            [](const MapCell& c) { return c.kind == CellKind::AirWall; }, airWalls);
    // Cover is split by height too, so one run never spans floor and platform.
    for (bool up : {false, true}) {
        AddRuns(map, g.cover, "Crate_", game::Layer::Cover, CrateHeight,
                [up](const MapCell& c) { return c.kind == CellKind::Crate && c.raised == up; }, crates);
        AddRuns(map, g.cover, "LowWall_", game::Layer::Cover, LowWallHeight,
                [up](const MapCell& c) { return c.kind == CellKind::LowWall && c.raised == up; }, lowWalls);
    }

    index = 0;
    for (const CellRect& r : map.noiseZones) {
        const float level = map.LevelOf(map.At(r.column0, r.row0));
        MapBox box = Upright(map, r, "NoiseZone_" + std::to_string(++index), game::Layer::Default, level, level + NoiseZoneHeight);
        // The zone's own position is on the floor: that is where enemies are sent to look.
        box.center = {0.0f, box.position.y - level, 0.0f};
        box.position.y = level;
        box.trigger = true;
        g.noiseZones.push_back(box);
    }
    return g;
}

}  // namespace game
