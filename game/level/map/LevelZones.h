#pragma once
// The four zones the levels come in, four levels each: the harbour (levels 1-4, and the guide
// level), the desert base (5-8), the snow outpost (9-12) and the night city (13-16), as the
// success screen's zone pictures show them. A zone has its own colours for the floor, the
// ramps and the walls, and its own props for the cover cells: one model for a cell of tall
// cover and one for a cell of low cover, each as high as the cover box it stands for (the
// boxes themselves, and so the fight, are the same in every zone). The harbour keeps the plain
// cover boxes.
#include <string_view>

#include <glm/glm.hpp>

namespace game {

struct ZoneColours {
    glm::vec3 floor;     // floors and platforms: light in every zone
    glm::vec3 slope;     // ramps, a shade lighter
    glm::vec3 wallSide;  // dark ...
    glm::vec3 wallTop;   // ... with a lighter top, so the outline reads from above
    glm::vec3 cover;     // the cover boxes, where a zone draws them as boxes
};

struct LevelZone {
    int number = 1;  // 1..4
    std::string_view name;
    ZoneColours colours;
    // The template of one cell of tall (1.8) and of low (0.9) cover, standing on the cell's
    // centre; empty: the cover boxes are drawn as they are.
    std::string_view tallCover;
    std::string_view lowCover;
};

inline constexpr int kZoneCount = 4;
inline constexpr int kLevelsPerZone = 4;

// The zone of a level count or level number: the guide level (0) is in zone 1, level n in
// (n - 1) / 4 + 1, and on past level 16 the zones come round again as the levels do.
int ZoneOfLevel(int level);

// The level of a map by its name, "Level9_2" -> 9; -1 for a name that is no level's.
int LevelOfMapName(std::string_view mapName);

// Zone 1..4 (anything else reads as zone 1).
const LevelZone& Zone(int number);

// The zone a map is built in, by its name; a map that is no level's is built in zone 1.
const LevelZone& ZoneOfMap(std::string_view mapName);

}  // namespace game
