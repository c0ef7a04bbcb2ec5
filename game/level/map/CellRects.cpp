/*
 * Covers the Need cells of a grid with rectangles, greedily. The scan runs row by row; an
 * uncovered Need cell starts a rectangle, which grows sideways, then down, is trimmed, and marks
 * its cells covered before the scan goes on. Skip cells never enter a rectangle, and rectangles
 * share cells only when `overlap` is set.
 */
#include "game/level/map/CellRects.h"

namespace game {

std::vector<CellRect> SplitIntoRects(int columns, int rows, const std::function<CellUse(int column, int row)>& use,
                                     bool overlap) {
    const size_t count = static_cast<size_t>(columns * rows);
    std::vector<CellUse> uses(count);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) uses[static_cast<size_t>(r * columns + c)] = use(c, r);
    std::vector<char> covered(count, 0);
    auto index = [columns](int c, int r) { return static_cast<size_t>(r * columns + c); };
    auto allowed = [&](int c, int r) { return uses[index(c, r)] != CellUse::Skip && (overlap || !covered[index(c, r)]); };
    // Lets the trims drop an edge column gained only over optional cells: with Need at columns 0
    // and 1 and a cell of neither kind at 2, a one-row rectangle grows to 0..2 and shrinks back to
    // 0..1.
    auto needsSomething = [&](int c0, int r0, int c1, int r1) {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (uses[index(c, r)] == CellUse::Need && !covered[index(c, r)]) return true;
        return false;
    };

    std::vector<CellRect> rects;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (uses[index(c, r)] != CellUse::Need || covered[index(c, r)]) continue;
            // Both ends are inclusive. Growth never goes upward, as the scan has already covered
            // the Need cells of the rows above.
            CellRect rect{c, r, c, r};
            // Leftward only over cells that may be covered: everything needed there already is.
            while (rect.column0 > 0 && allowed(rect.column0 - 1, r)) --rect.column0;
            while (rect.column1 + 1 < columns && allowed(rect.column1 + 1, r)) ++rect.column1;
            // One disallowed cell bars the whole row, since the shape must stay a rectangle.
            auto rowAllowed = [&](int rr) {
                for (int cc = rect.column0; cc <= rect.column1; ++cc)
                    if (!allowed(cc, rr)) return false;
                return true;
            };
            while (rect.row1 + 1 < rows && rowAllowed(rect.row1 + 1)) ++rect.row1;
            while (rect.column0 < c && !needsSomething(rect.column0, r, rect.column0, rect.row1)) ++rect.column0;
            while (rect.column1 > c && !needsSomething(rect.column1, r, rect.column1, rect.row1)) --rect.column1;
            while (rect.row1 > r && !needsSomething(c, rect.row1, rect.column1, rect.row1)) --rect.row1;
            for (int rr = rect.row0; rr <= rect.row1; ++rr)
                for (int cc = rect.column0; cc <= rect.column1; ++cc) covered[index(cc, rr)] = 1;
            rects.push_back(rect);
        }
    return rects;
}

}  // namespace game
