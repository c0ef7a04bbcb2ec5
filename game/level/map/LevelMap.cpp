/*
 * Converts between grid cells and world positions measured from the start lift, so startLift must
 * be set before these are used, and hands map text to the parser.
 */
#include "game/level/map/LevelMap.h"

#include <algorithm>
#include <cmath>

#include "game/level/map/LevelMapParser.h"

namespace game {

bool LevelMap::HasPlatform() const {
    return std::any_of(cells.begin(), cells.end(), [](const MapCell& c) { return c.raised; });
}

glm::vec3 LevelMap::CellCentre(CellPos p) const {
    return {CellMinX(p.column) + 0.5f, LevelOf(At(p)), CellMaxZ(p.row) - 0.5f};
}

glm::vec3 LevelMap::EndLiftCentre() const {
    return {CellMinX(endLift->column) + 2.0f, 0.0f, CellMaxZ(endLift->row) - 2.0f};
}

glm::vec3 LevelMap::EnemyPosition(const MapEnemy& enemy) const {
    return CellCentre(enemy.cell) + glm::vec3(enemy.offset.x, 0.0f, enemy.offset.y);
}

// Inverse of CellMinX and CellMaxZ: with the start lift at column 5, row 10, the point (-1.5, 1.2)
// floors to (-2, 1) and gives column 5, row 10. A bare cast would round negative values toward
// zero and pick the wrong cell.
std::optional<CellPos> LevelMap::CellAt(float x, float z) const {
    const CellPos p{static_cast<int>(std::floor(x)) + startLift.column + 2,
                    startLift.row + 1 - static_cast<int>(std::floor(z))};
    if (!Inside(p.column, p.row)) return std::nullopt;
    return p;
}
engine::Expected<LevelMap> ParseLevelMap(std::string_view text, std::string_view fileName) {
    return LevelMapParser(text, fileName).Run();
}

}  // namespace game
