#include "game/level/map/LevelMapParser.h"

#include <algorithm>

#include "game/level/map/LevelMapText.h"

namespace game {

using engine::Status;
using map_text::Quoted;

namespace {

// Cells that stand on the floor or on the platform: which one is read from their neighbours.
bool NeedsLevel(CellKind k) {
    return k == CellKind::EnemyMark || k == CellKind::PatrolPoint || k == CellKind::NoiseZone ||
           k == CellKind::Crate || k == CellKind::LowWall;
}

// Cells that are always at floor height: plain floor and the lifts' floors.
bool IsGroundFloor(CellKind k) { return k == CellKind::Floor || k == CellKind::StartLift || k == CellKind::EndLift; }

}  // namespace

// The cells just beyond a ramp's high (or low) side.
std::vector<CellPos> LevelMapParser::RampSide(const MapRamp& ramp, bool high) const {
    const CellRect& r = ramp.cells;
    std::vector<CellPos> out;
    auto row = [&](int rr) {
        for (int c = r.column0; c <= r.column1; ++c) out.push_back({c, rr});
    };
    auto column = [&](int cc) {
        for (int rr = r.row0; rr <= r.row1; ++rr) out.push_back({cc, rr});
    };
    switch (ramp.rise) {
        case RampRise::North: row(high ? r.row0 - 1 : r.row1 + 1); break;  // +z is up the grid
        case RampRise::South: row(high ? r.row1 + 1 : r.row0 - 1); break;
        case RampRise::West: column(high ? r.column0 - 1 : r.column1 + 1); break;
        case RampRise::East: column(high ? r.column1 + 1 : r.column0 - 1); break;
    }
    std::erase_if(out, [&](CellPos p) { return !map_.Inside(p.column, p.row); });
    return out;
}

// Marks, cover and noise cells take the height of what they touch: plain floor, platform,
// or the end of a ramp. A group touching both heights is refused rather than guessed.
Status LevelMapParser::FindLevels() {
    std::vector<uint8_t> evidence(map_.cells.size(), 0);  // bit 1: floor, bit 2: platform
    auto note = [&](CellPos p, uint8_t bit) { evidence[IndexOf(p)] |= bit; };
    for (const MapRamp& ramp : map_.ramps) {
        for (CellPos p : RampSide(ramp, true)) note(p, 2);
        for (CellPos p : RampSide(ramp, false)) note(p, 1);
    }
    const auto groups = Groups([](const MapCell& c) { return NeedsLevel(c.kind); });
    for (const auto& group : groups) {
        uint8_t levels = 0;
        for (CellPos p : group) {
            levels |= evidence[IndexOf(p)];
            for (CellPos q : Neighbours(p)) {
                if (!map_.Inside(q.column, q.row)) continue;
                const CellKind k = map_.At(q).kind;
                if (IsGroundFloor(k)) levels |= 1;
                if (k == CellKind::Platform) levels |= 2;
            }
        }
        if (levels == 3) {
            const CellPos p = group[0];
            return Fail(map_.LineOfRow(p.row), Quoted(CharOf(p)) + " " +
                                                   At(p) + " touches both the floor and the platform, so its height is "
                                                           "unclear: put a plain '.' or '=' cell between");
        }
        for (CellPos p : group) map_.cells[IndexOf(p)].raised = levels == 2;
    }
    return engine::Ok();
}

// A ramp's high side reaches the platform and its low side the floor.
Status LevelMapParser::CheckRampEnds() {
    for (const MapRamp& ramp : map_.ramps) {
        const CellPos first{ramp.cells.column0, ramp.cells.row0};
        bool high = false, low = false;
        for (CellPos p : RampSide(ramp, true)) high = high || map_.At(p).raised;
        for (CellPos p : RampSide(ramp, false)) {
            const MapCell& c = map_.At(p);
            const bool ground = IsGroundFloor(c.kind) || (NeedsLevel(c.kind) && !c.raised);
            low = low || (ground && c.kind != CellKind::Crate && c.kind != CellKind::LowWall);
        }
        if (!high)
            return Fail(map_.LineOfRow(first.row),
                        "the ramp " + At(first) + " does not lead up to the platform: its high side needs '='");
        if (!low)
            return Fail(map_.LineOfRow(first.row),
                        "the ramp " + At(first) + " does not start from the floor: its low side needs '.'");
    }
    return engine::Ok();
}

}  // namespace game
