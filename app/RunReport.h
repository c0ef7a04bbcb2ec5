#pragma once
// The JSON summary of a run that --report writes at exit: what a player would have seen.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GunShopper.h"
#include "app/LevelWatch.h"
#include "engine/core/Handle.h"

namespace engine {
class World;
}

namespace app {

// The longest stretch of game time in which no enemy died and the soldier did not die either:
// how long play went without getting anywhere, and in which mini level it ended. Time on the
// skins and weapons screens, where the player chooses between levels, does not count.
struct QuietStretch {
    double seconds = 0;
    int LevelNum = 0;   // the saved level count
    int levelNum = 0;   // the folded level number
    int miniLevel = 0;
    long fromFrame = 0, toFrame = 0;
};

// Watches a run frame by frame for kills and deaths and keeps the longest quiet stretch.
class QuietStretchWatch {
public:
    // Called after every frame with the number of frames played so far.
    void AfterFrame(engine::World& world, long frame);
    const QuietStretch& longest() const { return longest_; }

private:
    QuietStretch longest_;
    double lastFrameTime_ = 0;  // the game time at the end of the last frame
    double quietFor_ = 0;       // seconds since the last kill or death, the choosing screens left out
    long lastEventFrame_ = 0;
    engine::Handle levelModel_;  // the mini level whose enemies are counted
    int deadEnemies_ = 0;
    int deaths_ = 0;
    int LevelNum_ = 0, levelNum_ = 0, miniLevel_ = 0;
};

struct RunStats {
    long frames = 0;
    unsigned long long seed = 0;
    int exitCode = 0;
    QuietStretch longestQuietStretch;
    std::vector<GunPurchase> purchases;  // by the built-in player, in order
    const LevelWatch* levels = nullptr;  // mini-level times, deaths by enemy kind, level ends
    nlohmann::ordered_json performance;  // FrameMeter::Report()
};

// The live soldier at this moment: its maximum and current hit points, the worn body (saved
// index and its table's hit-point bonus) and the worn head (saved index and the damage bonus
// the soldier has from it). Empty when there is no soldier.
nlohmann::ordered_json SoldierReport();

// Reads the game's state (managers and saved progress) of the current World.
nlohmann::ordered_json BuildRunReport(const RunStats& stats);
bool WriteRunReport(const std::string& path, const nlohmann::ordered_json& report);

}  // namespace app
