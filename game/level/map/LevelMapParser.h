#pragma once
// The level map parser, one class in five files, each step of Run in the file of its concern:
//   LevelMapParser.cpp     the file's sections (header, grid, enemy list) and the header lines
//   LevelMapGrid.cpp       the grid's characters into cells; enemy marks and patrol points
//   LevelMapBlocks.cpp     groups of like cells: the lifts, the ramps and the noise zones
//   LevelMapHeights.cpp    which cells stand on the platform; the ramps' two ends
//   LevelMapEnemyList.cpp  the enemy lines and their settings, tied to the marks on the grid
// Each step stops at the first fault, named with the file, the line and, in the grid, the column.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Expected.h"
#include "game/level/map/LevelMap.h"

namespace game {

constexpr bool IsEnemyMark(char c) { return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsPatrolLetter(char c) { return c >= 'a' && c <= 'z' && c != 'v'; }

// The four cells beside a cell, some of them perhaps off the grid.
constexpr std::array<CellPos, 4> Neighbours(CellPos p) {
    return {{{p.column + 1, p.row}, {p.column - 1, p.row}, {p.column, p.row + 1}, {p.column, p.row - 1}}};
}

class LevelMapParser {
public:
    LevelMapParser(std::string_view text, std::string_view fileName);
    engine::Expected<LevelMap> Run();

private:
    struct GridRow {
        int line;
        std::string_view text;
    };

    engine::Error Fail(int line, const std::string& what) const;
    std::string At(CellPos p) const { return "at column " + std::to_string(p.column + 1); }
    size_t IndexOf(CellPos p) const { return static_cast<size_t>(p.row * map_.columns + p.column); }
    char CharOf(CellPos p) const { return gridRows_[static_cast<size_t>(p.row)].text[static_cast<size_t>(p.column)]; }

    // Sections and header.
    engine::Status ReadSections();
    engine::Status ReadHeader(int line, std::string_view plain);

    // Grid.
    engine::Status ReadGrid();

    // Blocks.
    std::vector<std::vector<CellPos>> Groups(const std::function<bool(const MapCell&)>& test) const;
    static std::optional<CellRect> FilledRect(const std::vector<CellPos>& group);
    engine::Status FindLift(CellKind kind, const char* what, bool required, std::optional<CellPos>& out);
    engine::Status FindLifts();
    engine::Status FindRamps();
    engine::Status FindNoiseZones();

    // Heights.
    std::vector<CellPos> RampSide(const MapRamp& ramp, bool high) const;
    engine::Status FindLevels();
    engine::Status CheckRampEnds();

    // Enemy list.
    engine::Status ReadEnemy(int line, std::string_view text);
    engine::Status ReadSetting(int line, MapEnemy& enemy, std::string_view name, std::string_view value);
    engine::Status TieEnemiesToMarks();

    std::string_view text_;
    LevelMap map_;
    std::vector<GridRow> gridRows_;
    std::vector<std::pair<int, std::string_view>> enemyLines_;
    std::map<char, CellPos> enemyMarks_;
};

}  // namespace game
