// The map checks on a small broken content tree: each fault is named with its file and line,
// and a fault in one map does not hide those of the others.
#include <gtest/gtest.h>

#include "game/level/map/LevelMapCheck.h"

namespace {

// Passes the level table in directly, so the result depends only on the maps of the broken tree.
TEST(LevelMapCheck, NamesEachFaultOfTheBrokenFixtures) {
    game::LevelTable table;
    // The length of the list is the number of mini levels: three entries make Level0_0 to
    // Level0_2, and the last one is held to rules of its own.
    table["Level0"].MiniLevel = {2, 2, 1};
    table["Level1"].MiniLevel = {2, 2, 1};
    // The macro has to be a string literal, as it is joined to the path at compile time. The
    // messages begin at the tree's last folder, "broken", so they do not depend on where the
    // fixtures lie.
    const auto faults = game::CheckLevelMaps(STILLFIRE_TEST_FIXTURES "/levels/broken", table);
    const std::vector<std::string> expected = {
        "broken/levels/Level0_0.map:1: the guide level's first mini level needs the hints 01 (shown) and 02 (hidden)",
        "broken/levels/Level0_0.map:16: enemy '1' is 0.3 from a wall: keep it at least 0.5 clear so the navmesh "
        "does not strand it",
        "broken/levels/Level0_0.map:17: enemy '2' does not stand on walkable floor",
        "broken/levels/Level0_0.map:6: patrol point 'a' is on the map but no enemy walks to it",
        "broken/levels/Level0_0.map:16: enemy '1' starts 4 from the start lift's door in plain sight of it: keep it "
        "6 away or behind a wall or a tall crate",
        "broken/levels/Level0_1.map: missing: Level0 has 3 mini levels",
        "broken/levels/Level0_2.map:2: the last mini level of Level0 ends with the success screen: it has no end lift",
        "broken/levels/Level0_2.map:2: no enemies: the lift opens when the last enemy dies, so a mini level needs one",
        "broken/levels/Level0_2.map:8: the ramp at column 7 rises at 56 degrees: make it longer (35 at most)",
        "broken/levels/Level1_0.map:2: an end lift ('*' block) is needed: Level1 goes on after this mini level",
        "broken/levels/Level1_0.map:7: the start lift opens toward +z onto column 17, which is not floor",
        "broken/levels/Level1_0.map:15: enemy '1' is walled in: no floor beside it leads anywhere",
        "broken/levels/Level1_0.map:3: floor at column 2 lies outside the band x -14..14 that the camera follows",
        "broken/levels/Level1_1.map:3: unknown map character '?' at column 2",
        "broken/levels/Level1_2.map:2: the last mini level of Level1 is a boss room: it needs a Boss",
        "broken/levels/Level1_2.map:12: enemy '1' starts 1.6 from the start lift's door in plain sight of it: keep "
        "it 6 away or behind a wall or a tall crate",
        "broken/levels/Level7_0.map: no mini level of the level table is called this",
    };
    // Compares the full list, so a fault that is new, lost, reworded or moved fails here. Changing
    // a message or the order of the checks means changing the list too.
    EXPECT_EQ(faults, expected);
}

TEST(LevelMapCheck, AMissingOrBrokenLevelTableIsOneFault) {
    // Without a table argument the check reads the table from the tree itself.
    const auto faults = game::CheckLevelMaps(STILLFIRE_TEST_FIXTURES "/levels/broken");
    // One fault in all: without a table the maps are not reported on, though the same tree gave
    // many faults above.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("data/LevelData.json: cannot read the level table"), std::string::npos) << faults[0];
}

}  // namespace
