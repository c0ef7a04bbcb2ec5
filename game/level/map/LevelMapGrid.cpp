/*
 * Turns the grid's raw rows into the map's cells and notes where each enemy mark and patrol point
 * sits. CellFromChar decides a cell from its character alone; ReadGrid walks the rows, stops at
 * the first bad one and stores the cells in row order. It needs the rows that ReadSections
 * collected, and the later steps of Run work from the cells, patrol points and enemyMarks_ it
 * leaves behind.
 */
#include "game/level/map/LevelMapParser.h"

#include "game/level/map/LevelMapText.h"

namespace game {

using engine::Status;
using map_text::Quoted;

namespace {

// Gives no value for a character that is no cell, such as '0' or a space. Only '=' is marked
// raised here; FindLevels settles the height of marks, cover and noise cells later from their
// neighbours.
std::optional<MapCell> CellFromChar(char c) {
    MapCell cell;
    switch (c) {
        case '~': cell.kind = CellKind::Void; return cell;
        case '.': cell.kind = CellKind::Floor; return cell;
        case '=': cell.kind = CellKind::Platform; cell.raised = true; return cell;
        case '#': cell.kind = CellKind::Wall; return cell;
        case ':': cell.kind = CellKind::AirWall; return cell;
        case '+': cell.kind = CellKind::Crate; return cell;
        case '-': cell.kind = CellKind::LowWall; return cell;
        case '@': cell.kind = CellKind::StartLift; return cell;
        case '*': cell.kind = CellKind::EndLift; return cell;
        case '!': cell.kind = CellKind::NoiseZone; return cell;
        case '^': cell.kind = CellKind::Ramp; cell.rise = RampRise::North; return cell;
        case 'v': cell.kind = CellKind::Ramp; cell.rise = RampRise::South; return cell;
        case '<': cell.kind = CellKind::Ramp; cell.rise = RampRise::West; return cell;
        case '>': cell.kind = CellKind::Ramp; cell.rise = RampRise::East; return cell;
        default: break;
    }
    if (IsEnemyMark(c)) {
        cell.kind = CellKind::EnemyMark;
    } else if (IsPatrolLetter(c)) {
        cell.kind = CellKind::PatrolPoint;
    } else {
        return std::nullopt;
    }
    // Reached by enemy marks and patrol letters alone, since the other kinds have returned from
    // the switch.
    cell.mark = c;
    return cell;
}

}  // namespace

// Every row as wide as the first; every character a known cell; each enemy mark and patrol
// point used once.
Status LevelMapParser::ReadGrid() {
    // front() needs at least one row, which ReadSections has made sure of.
    map_.gridLine = gridRows_.front().line;
    map_.columns = static_cast<int>(gridRows_.front().text.size());
    map_.rows = static_cast<int>(gridRows_.size());
    map_.cells.reserve(static_cast<size_t>(map_.columns * map_.rows));
    std::map<char, CellPos> enemyMarks;
    for (int row = 0; row < map_.rows; ++row) {
        const GridRow& r = gridRows_[static_cast<size_t>(row)];
        if (static_cast<int>(r.text.size()) != map_.columns)
            return Fail(r.line, "this row is " + std::to_string(r.text.size()) + " characters wide, the first row " +
                                    std::to_string(map_.columns));
        for (int column = 0; column < map_.columns; ++column) {
            const char c = r.text[static_cast<size_t>(column)];
            auto cell = CellFromChar(c);
            const CellPos pos{column, row};
            if (!cell) return Fail(r.line, "unknown map character " + Quoted(c) + " " + At(pos));
            if (cell->kind == CellKind::EnemyMark || cell->kind == CellKind::PatrolPoint) {
                auto& marks = cell->kind == CellKind::EnemyMark ? enemyMarks : map_.patrolPoints;
                // emplace leaves an earlier entry as it is, so on a repeat `it` still holds the
                // first use, which the message points back to.
                auto [it, added] = marks.emplace(c, pos);
                if (!added)
                    return Fail(r.line, std::string(cell->kind == CellKind::EnemyMark ? "enemy mark " : "patrol point ") +
                                            Quoted(c) + " " + At(pos) + " is already used at line " +
                                            std::to_string(map_.LineOfRow(it->second.row)) + " column " +
                                            std::to_string(it->second.column + 1));
            }
            // Row by row from the left is the order IndexOf counts on: in a grid 10 wide, column 3
            // of row 2 is cell 23.
            map_.cells.push_back(*cell);
        }
    }
    enemyMarks_ = std::move(enemyMarks);
    return engine::Ok();
}

}  // namespace game
