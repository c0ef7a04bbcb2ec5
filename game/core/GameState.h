#pragma once
// The two state enumerations of a run. Values are stored and compared as integers.

namespace game {

enum class GameState : int {
    Ready = 0,  // the mini level is built and waits; walking allowed, aiming and hits not yet
    Start = 1,  // play is running
    Pause = 2,  // the pause panel is open, time scale 0
    End = 3,    // the run is over: death, end lift entered, or the level's last enemy killed
};

enum class ReturnState : int {
    ReturnStart = 0,      // left from the pause panel: back to the start screen
    NoReSelf = 1,         // died and did not revive: back to the start screen
    ReturnNextScene = 2,  // carried out by the end lift: build the next mini level
    Success = 3,          // the level was won and its reward screens are done
};

const char* GameStateName(GameState s);
const char* ReturnStateName(ReturnState s);

// The folded level number: level records and templates exist for 0..16 only, so the count of
// levels won is folded into that range (0 is the guide level, played only on a first run).
constexpr int FoldLevelNum(int levelCount) { return levelCount <= 16 ? levelCount : (levelCount - 1) % 16 + 1; }

}  // namespace game
