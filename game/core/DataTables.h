#pragma once

// The game's four balance tables, "GunData", "HeadData", "BodyData" and "LevelData". Each
// is one JSON object from row key to record; records are read by member name. They are
// parsed once at start-up and only read afterwards.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Expected.h"

namespace game {

// One gun, a row of "GunData" keyed by its GunType name.
struct Shoot {
    int Atk = 0;              // base damage
    int Accuracy = 0;         // carried, not read by the game
    double ShootSpeed = 0.0;  // seconds between two shots
    int Scope = 0;            // range in world units
    int Crit = 0;             // carried, not read by the game
    int BulletNum = 0;        // magazine size
    double Cooling = 0.0;     // reload time in seconds
};

// One head or body skin. A head adds its bonus to the character's damage, a body to the
// hit points of the character and of enemies wearing that body model.
struct SkinData {
    int AddHp = 0;
};

// One level: the progress-bar kind of each of its mini levels, in order (0 and 1 show the
// tip icon of that index, 2 or more none), and its enemies' base hit points.
struct LevelData {
    std::vector<int> MiniLevel;
    int BaseHp = 0;
};

// Transparent ordering so that readers can look rows up by string_view.
using GunTable = std::map<std::string, Shoot, std::less<>>;
using SkinTable = std::map<std::string, SkinData, std::less<>>;
using LevelTable = std::map<std::string, LevelData, std::less<>>;

inline constexpr int HeadSkinCount = 20;  // "Head0".."Head19"
inline constexpr int BodySkinCount = 20;  // "Body0".."Body19"
inline constexpr int LevelRowCount = 17;  // "Level0".."Level16": the guide level and one cycle

// Row keys as the game forms them: the prefix and the index in decimal.
std::string HeadRowKey(int headIndex);
std::string BodyRowKey(int bodyIndex);
std::string LevelRowKey(int levelNum);

// Each parser accepts exactly the tables in which every row the game can look up is
// present and well-formed; extra rows are checked and kept, unknown members are ignored.
// On any fault the result carries a single message naming the table, row and member.
engine::Expected<GunTable> ParseGunTable(std::string_view text);
engine::Expected<SkinTable> ParseHeadTable(std::string_view text);
engine::Expected<SkinTable> ParseBodyTable(std::string_view text);
engine::Expected<LevelTable> ParseLevelTable(std::string_view text);

}  // namespace game
