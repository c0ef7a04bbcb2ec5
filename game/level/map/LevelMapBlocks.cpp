/*
 * Finds the lifts, ramps and noise zones drawn on the grid and stores them in map_ as blocks of
 * cells. Groups collects touching cells of one sort, FilledRect accepts a group only if it is a
 * solid rectangle, and the Find methods turn that into map data or a failure naming the place. The
 * grid cells must be in map_ before these run, and each search ends at the first bad block it
 * meets.
 */
#include "game/level/map/LevelMapParser.h"

#include <algorithm>

namespace game {

using engine::Status;

// 4-connected groups of the cells that pass `test`, each in scan order, the groups in the
// scan order of their first cells.
std::vector<std::vector<CellPos>> LevelMapParser::Groups(const std::function<bool(const MapCell&)>& test) const {
    std::vector<std::vector<CellPos>> groups;
    std::vector<char> seen(map_.cells.size(), 0);
    for (int row = 0; row < map_.rows; ++row)
        for (int column = 0; column < map_.columns; ++column) {
            const size_t i = IndexOf({column, row});
            if (seen[i] || !test(map_.cells[i])) continue;
            std::vector<CellPos> group{{column, row}};
            seen[i] = 1;
            // The group doubles as the queue of a flood fill: cells appended below are visited by
            // later rounds. It is walked by index because push_back may move the storage, which
            // would break iterators.
            for (size_t k = 0; k < group.size(); ++k) {
                for (CellPos q : Neighbours(group[k])) {
                    if (!map_.Inside(q.column, q.row)) continue;
                    const size_t j = IndexOf(q);
                    if (seen[j] || !test(map_.cells[j])) continue;
                    // Marked when queued rather than when visited; otherwise a cell with two
                    // neighbours in the group would be added twice and spoil the count FilledRect
                    // relies on.
                    seen[j] = 1;
                    group.push_back(q);
                }
            }
            // The fill leaves cells in the order they were reached. Once sorted, group[0] is the
            // leftmost cell of the group's top row, which the failure messages point at.
            std::sort(group.begin(), group.end(), [](CellPos a, CellPos b) {
                return a.row != b.row ? a.row < b.row : a.column < b.column;
            });
            groups.push_back(std::move(group));
        }
    return groups;
}

// The bounding block of a group, if the group fills it.
std::optional<CellRect> LevelMapParser::FilledRect(const std::vector<CellPos>& group) {
    // Needs at least one cell, which each group from Groups has.
    CellRect r{group[0].column, group[0].row, group[0].column, group[0].row};
    for (CellPos p : group) {
        r.column0 = std::min(r.column0, p.column);
        r.column1 = std::max(r.column1, p.column);
        r.row0 = std::min(r.row0, p.row);
        r.row1 = std::max(r.row1, p.row);
    }
    // The cells are distinct and lie inside the box, so equal counts mean no gaps: an L of 3 cells
    // has a 2 x 2 box, and 3 is not 4.
    if (static_cast<int>(group.size()) != r.Columns() * r.Rows()) return std::nullopt;
    return r;
}

// The one block of a lift, 4 x 4; the start lift is required, the end lift is not.
Status LevelMapParser::FindLift(CellKind kind, const char* what, bool required, std::optional<CellPos>& out) {
    const auto groups = Groups([kind](const MapCell& c) { return c.kind == kind; });
    if (groups.empty()) {
        if (required)
            return Fail(map_.gridLine, std::string("missing ") + what + ": the map needs a 4 x 4 block of '" +
                                           (kind == CellKind::StartLift ? '@' : '*') + "'");
        return engine::Ok();
    }
    if (groups.size() > 1) {
        const CellPos first = groups[0][0], second = groups[1][0];
        return Fail(map_.LineOfRow(second.row), std::string("two ") + what + "s: a second block " + At(second) +
                                                    " (the first is at line " +
                                                    std::to_string(map_.LineOfRow(first.row)) + ")");
    }
    // Two lift blocks that touch form a single group, so they get past the test for a second block
    // and are refused here for their size.
    auto rect = FilledRect(groups[0]);
    if (!rect || rect->Columns() != LiftSize || rect->Rows() != LiftSize)
        return Fail(map_.LineOfRow(groups[0][0].row), std::string("the ") + what + " " + At(groups[0][0]) +
                                                          " must be a 4 x 4 block");
    out = CellPos{rect->column0, rect->row0};
    return engine::Ok();
}

Status LevelMapParser::FindLifts() {
    std::optional<CellPos> start;
    if (Status s = FindLift(CellKind::StartLift, "start lift", true, start); !s) return s;
    // Safe to dereference: with `required` true, FindLift succeeds only after setting its result.
    map_.startLift = *start;
    return FindLift(CellKind::EndLift, "end lift", false, map_.endLift);
}

// Each ramp a rectangle of one direction, the ramps in scan order of their corners.
Status LevelMapParser::FindRamps() {
    // One direction at a time, so that touching ramps that rise different ways stay separate
    // groups.
    for (RampRise rise : {RampRise::North, RampRise::South, RampRise::West, RampRise::East}) {
        const auto groups =
            Groups([rise](const MapCell& c) { return c.kind == CellKind::Ramp && c.rise == rise; });
        for (const auto& group : groups) {
            auto rect = FilledRect(group);
            if (!rect)
                return Fail(map_.LineOfRow(group[0].row),
                            "the ramp " + At(group[0]) + " is not a rectangle of one direction");
            map_.ramps.push_back({*rect, rise});
        }
    }
    // The ramps were gathered direction by direction, so scan order has to be restored. Ramps
    // share no cells, so no two have the same corner and the order has no ties.
    std::sort(map_.ramps.begin(), map_.ramps.end(), [](const MapRamp& a, const MapRamp& b) {
        return a.cells.row0 != b.cells.row0 ? a.cells.row0 < b.cells.row0 : a.cells.column0 < b.cells.column0;
    });
    return engine::Ok();
}

Status LevelMapParser::FindNoiseZones() {
    // One pass of Groups already yields the zones in scan order, so unlike the ramps they need no
    // sort.
    for (const auto& group : Groups([](const MapCell& c) { return c.kind == CellKind::NoiseZone; })) {
        auto rect = FilledRect(group);
        if (!rect)
            return Fail(map_.LineOfRow(group[0].row), "the noise zone " + At(group[0]) + " is not a rectangle of '!'");
        map_.noiseZones.push_back(*rect);
    }
    return engine::Ok();
}

}  // namespace game
