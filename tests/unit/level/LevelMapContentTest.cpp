// The level maps of the content tree against the map checks.
#include <gtest/gtest.h>

#include "game/level/map/LevelMapCheck.h"

namespace {

std::string Joined(const std::vector<std::string>& faults) {
    std::string out;
    for (const auto& f : faults) out += "\n  " + f;
    return out;
}

TEST(LevelMapContent, EveryMapPassesTheMapChecks) {
    const auto faults = game::CheckLevelMaps(STILLFIRE_CONTENT_DIR);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << Joined(faults);
}

}  // namespace
