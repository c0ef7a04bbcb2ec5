#pragma once
// Watches a run for how each level went: the seconds of play each mini level lasted (from its
// first move until the soldier rode its end lift away, or won the level in it), which kind of enemy's shot or blow brought the soldier down at each death,
// and how each level ended (won, with the hit points left at the win, or failed: back on the
// start screen without a win). What the balance table is made from (the report's `miniLevels`,
// `deathsByEnemyKind` and `levelEnds`); it keeps its records in room made up front, so the
// frames of play allocate nothing.
#include <array>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"

namespace engine {
class World;
}

namespace app {

// The enemy kinds of the level maps, by the name an enemy object starts with ("Sniper_4");
// the last entry counts deaths whose enemy is not known or of no listed kind.
inline constexpr std::array<std::string_view, 10> kEnemyKinds = {
    "Melee", "Pistol", "AssaultRifle", "SMG", "Sniper", "HuntingRifle", "Grenadier", "MiniGun", "Boss", "unknown"};
// The kind an enemy object's name tells ("AssaultRifle_3" -> "AssaultRifle"), or "unknown".
std::string_view EnemyKindOfName(std::string_view objectName);

struct MiniLevelTime {
    int LevelNum = 0, levelNum = 0, miniLevel = 0;
    double seconds = 0;       // game time in play (state Start) from its build until it was left or won
    double fightSeconds = 0;  // of those, until its last enemy fell
    float hp = 0;             // the soldier's hit points when its last enemy fell
};

struct LevelEnd {
    int LevelNum = 0, levelNum = 0;
    bool won = false;
    long frame = 0;         // the frame of the win, or the one the start screen showed again
    float hp = 0, maxHp = 0;  // the soldier's at that frame
    int deaths = 0;          // in this level
};

class LevelWatch {
public:
    LevelWatch();
    // Called after every frame with the number of frames played so far.
    void AfterFrame(engine::World& world, long frame);
    // A level was played to its end and the start screen shows again (a win's rewards paid and
    // its offers taken, or the way back from a failure).
    bool levelEndedAndBackAtStart() const { return backAtStart_; }

    const std::vector<MiniLevelTime>& miniLevels() const { return miniLevels_; }
    const std::vector<LevelEnd>& levelEnds() const { return levelEnds_; }
    const std::array<int, kEnemyKinds.size()>& deathsByKind() const { return deathsByKind_; }

    // The report's members: "miniLevels", "deathsByEnemyKind" (kinds with a death) and "levelEnds".
    void AddToReport(nlohmann::ordered_json& report) const;

private:
    void EndLevel(engine::World& world, long frame, bool won);

    std::vector<MiniLevelTime> miniLevels_;
    std::vector<LevelEnd> levelEnds_;
    std::array<int, kEnemyKinds.size()> deathsByKind_{};
    engine::Handle levelModel_;
    MiniLevelTime current_;
    bool cleared_ = false;     // the current mini level's last enemy has fallen
    bool timing_ = false;      // a mini level is being timed (none before the first build)
    double lastTime_ = 0;
    int deaths_ = 0, won_ = 0;
    bool levelOpen_ = false;   // a level has been started and has not ended yet
    int levelDeaths_ = 0;
    bool endedThenStart_ = false;  // a level ended: the next start screen is the way back
    bool backAtStart_ = false;
};

}  // namespace app
