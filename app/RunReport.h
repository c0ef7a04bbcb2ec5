#pragma once
// The JSON summary of a run that --report writes at exit: what a player would have seen.
#include <string>

#include <nlohmann/json.hpp>

namespace app {

struct RunStats {
    long frames = 0;
    unsigned long long seed = 0;
    int exitCode = 0;
};

// Reads the game's state (managers and saved progress) of the current World.
nlohmann::ordered_json BuildRunReport(const RunStats& stats);
bool WriteRunReport(const std::string& path, const nlohmann::ordered_json& report);

}  // namespace app
