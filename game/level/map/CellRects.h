#pragma once
// Splits a set of grid cells into few rectangles, so that a room's floor is one box rather
// than a box per cell (a body sliding over the seams of cell boxes snags on them) and a wall
// is one box per straight run.
#include <functional>
#include <vector>

#include "game/level/map/LevelMap.h"

namespace game {

enum class CellUse : unsigned char {
    Skip,  // must stay outside every rectangle
    Need,  // must be inside one
    May,   // may be inside one (a floor may run on under a wall)
};

// Greedy, in scan order: from the first cell not yet covered, a rectangle grows sideways, then
// down, as far as the cells allow, and loses the edge rows and columns that cover nothing
// needed. With `overlap` a rectangle may run over needed cells already covered (floors at
// one height); without it every needed cell lies in exactly one rectangle (walls, cover).
std::vector<CellRect> SplitIntoRects(int columns, int rows, const std::function<CellUse(int column, int row)>& use,
                                     bool overlap);

}  // namespace game
