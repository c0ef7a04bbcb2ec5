// The level map parser: a valid map is read into cells, lifts, ramps, heights and enemies, and
// each kind of broken map is refused with the file, the line and, in the grid, the column.
#include <gtest/gtest.h>

#include "game/level/map/LevelMap.h"

namespace {

using game::CellKind;

// Header lines, then the grid rows (from line header+2), a blank line, the enemy list.
std::string Map(const std::string& rows, const std::string& enemies, const std::string& header = "") {
    return header + "grid\n" + rows + "\nenemies\n" + enemies;
}

// 8 columns; rows on lines 2-9; the enemy list from line 12.
constexpr const char* kRows =
    "########\n"
    "#.1..a.#\n"
    "#......#\n"
    "#......#\n"
    "##@@@@##\n"
    "##@@@@##\n"
    "##@@@@##\n"
    "##@@@@##\n";
constexpr const char* kEnemy = "1 Pistol - rewind a\n";

// One map that uses every header kind and most cell kinds, read back field by field. The expected
// numbers depend on the exact text, so adding or removing a line or a row here moves gridLine, the
// enemies' line numbers and the cell centres.
TEST(LevelMapParse, ReadsCellsLiftsHeightsAndEnemies) {
    const std::string text =
        "// a platform with a ramp, cover, a noise zone and three enemies\n"
        "platform 1.2\n"
        "noise alert_range=9 cooldown=3   // squeaky boards\n"
        "hint 01 shown 按住拖动\n"
        "grid\n"
        "##########\n"  // line 6, row 0
        "#==3=....#\n"
        "#=====.b.#\n"
        "#^^...!!.#\n"
        "#^^.+-!!1#\n"
        "#..a.....#\n"
        "#2.......#\n"
        "###@@@@###\n"
        "###@@@@###\n"
        "###@@@@###\n"
        "###@@@@###\n"
        "\n"
        "enemies\n"
        "3 Sniper SniperRifleDefault facing a b yaw=180 // on the platform\n"
        "1 Melee - loop b a move_speed=2.5 use_pathfind=true\n"
        "2 Boss MiniGunDefault rewind offset=0.5,-0.25 wait_time=0\n";
    // The path is only a label here, since the text is passed in; the map's name is taken from it
    // without folder and extension.
    auto map = game::ParseLevelMap(text, "content/levels/Level5_2.map");
    ASSERT_TRUE(map.ok()) << map.error();
    EXPECT_EQ(map->name, "Level5_2");
    EXPECT_FLOAT_EQ(map->platformHeight, 1.2f);
    EXPECT_FLOAT_EQ(map->noiseAlertRange, 9.0f);
    // The value is followed by a trailing // remark on its line, which must not become part of the
    // number.
    EXPECT_FLOAT_EQ(map->noiseCooldown, 3.0f);
    ASSERT_EQ(map->hints.size(), 1u);
    EXPECT_EQ(map->hints[0].text, "按住拖动");
    EXPECT_EQ(map->columns, 10);
    EXPECT_EQ(map->rows, 11);
    EXPECT_EQ(map->gridLine, 6);
    // A CellPos is column first, then row, and a lift is named by its top left cell: the block
    // covers columns 3 to 6 and rows 7 to 10.
    EXPECT_EQ(map->startLift, (game::CellPos{3, 7}));
    EXPECT_FALSE(map->endLift);

    // The start lift's centre is the origin; the far rows are +z.
    EXPECT_EQ(map->CellCentre({3, 7}), glm::vec3(-1.5f, 0.0f, 1.5f));
    // The lift block's middle lies between columns 4 and 5 and between rows 8 and 9, so a cell's
    // centre is (column + 0.5 - 5, 9 - row - 0.5). For column 0, row 0 that gives -4.5 and 8.5.
    EXPECT_EQ(map->CellCentre({0, 0}), glm::vec3(-4.5f, 0.0f, 8.5f));
    // The way back from a position to its cell must undo CellCentre.
    EXPECT_EQ(map->CellAt(-4.5f, 8.5f), (game::CellPos{0, 0}));

    // Marks, cover and noise cells take the height of what they touch.
    EXPECT_TRUE(map->At(3, 1).raised) << "the sniper's mark is on the platform";
    EXPECT_FALSE(map->At(8, 4).raised);
    EXPECT_FALSE(map->At(4, 4).raised) << "the crate";
    EXPECT_EQ(map->At(4, 4).kind, CellKind::Crate);
    EXPECT_EQ(map->At(5, 4).kind, CellKind::LowWall);
    // A raised cell's centre carries the platform's height as its y, while floor cells give 0.
    EXPECT_FLOAT_EQ(map->CellCentre({3, 1}).y, 1.2f);

    // The four '^' cells in rows 3 and 4 must join into one ramp. It climbs up the page to the
    // platform in row 2, and up the page is +z, so it rises north.
    ASSERT_EQ(map->ramps.size(), 1u);
    EXPECT_EQ(map->ramps[0].rise, game::RampRise::North);
    EXPECT_EQ(map->ramps[0].cells.Columns(), 2);
    EXPECT_EQ(map->ramps[0].cells.Rows(), 2);
    ASSERT_EQ(map->noiseZones.size(), 1u);
    // The zone's bounds include their last cell: columns 6 to 7, rows 3 to 4, so row1 is 4 and not
    // 5.
    EXPECT_EQ(map->noiseZones[0].column0, 6);
    EXPECT_EQ(map->noiseZones[0].row1, 4);

    // Enemies keep the order of the list (3, 1, 2), not the order of their marks, so the indexes
    // below follow the list. The size is asserted first because the code after it indexes the
    // vector.
    ASSERT_EQ(map->enemies.size(), 3u);
    const auto& sniper = map->enemies[0];
    EXPECT_EQ(sniper.mark, '3');
    EXPECT_EQ(sniper.line, 19);
    EXPECT_EQ(sniper.kind->name, "Sniper");
    EXPECT_EQ(sniper.patrol, game::EnemyPatrolType::FacingOnly);
    EXPECT_EQ(sniper.points, (std::vector<char>{'a', 'b'}));
    EXPECT_EQ(sniper.yaw, 180.0f);
    EXPECT_EQ(sniper.cell, (game::CellPos{3, 1}));
    const auto& melee = map->enemies[1];
    EXPECT_EQ(melee.gun, game::GunType::PistolDefault) << "'-' takes the kind's own gun";
    EXPECT_EQ(melee.patrol, game::EnemyPatrolType::Loop);
    EXPECT_EQ(melee.overrides.move_speed, 2.5f);
    EXPECT_EQ(melee.overrides.use_pathfind, true);
    // A setting that is missing from the line has to stay unset, so that it can be told apart from
    // one that was given.
    EXPECT_FALSE(melee.overrides.run_speed);
    const auto& boss = map->enemies[2];
    EXPECT_EQ(boss.gun, game::GunType::MiniGunDefault);
    // A rewind patrol may come without points, unlike a facing one, which the broken cases refuse.
    EXPECT_TRUE(boss.points.empty());
    // Mark '2' is in column 1, row 6, whose centre is (-3.5, 2.5). The offset's two numbers are
    // added to x and z, giving (-3.0, 0, 2.25).
    EXPECT_EQ(map->EnemyPosition(boss), glm::vec3(-3.5f + 0.5f, 0.0f, 2.5f - 0.25f));
}

TEST(LevelMapParse, BrokenMapsNameTheFileLineAndColumn) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // the message starts with this
    };
    // kRows with some rows replaced: {row, text}, ...
    auto rows = [](std::initializer_list<std::pair<int, const char*>> changes) {
        std::string r = kRows;
        // Each row of kRows takes 9 characters, 8 cells and a newline, so row 2 starts at 18 and
        // its newline survives the replacement. A replacement of another width shifts the rows
        // after it, so it must be the last change in its list.
        for (auto [row, with] : changes) r.replace(static_cast<size_t>(row) * 9, 8, with);
        return r;
    };
    const std::vector<Case> cases = {
        {"unknown character", Map(rows({{2, "#..?...#"}}), kEnemy),
         "T.map:4: unknown map character '?' at column 4"},
        {"a space in the grid", Map(rows({{2, "#..  ..#"}}), kEnemy), "T.map:4: unknown map character ' ' (a space) at column 4"},
        {"ragged row", Map(rows({{2, "#......#."}}) , kEnemy), "T.map:4: this row is 9 characters wide, the first row 8"},
        {"unknown kind", Map(kRows, "1 Robot - rewind a\n"), "T.map:12: unknown enemy kind 'Robot' (kinds: Melee, Pistol,"},
        {"unknown gun", Map(kRows, "1 Pistol Laser rewind a\n"), "T.map:12: unknown gun 'Laser' (guns: PistolDefault,"},
        {"the grenade bullet is no gun", Map(kRows, "1 Grenadier EnemyGrenadeDefault rewind a\n"),
         "T.map:12: unknown gun 'EnemyGrenadeDefault'"},
        {"unknown patrol kind", Map(kRows, "1 Pistol - circle a\n"), "T.map:12: unknown patrol kind 'circle'"},
        {"unknown setting", Map(kRows, "1 Pistol - rewind a speed=3\n"),
         "T.map:12: unknown setting 'speed' (settings: move_speed, run_speed,"},
        {"setting not a number", Map(kRows, "1 Pistol - rewind a wait_time=long\n"),
         "T.map:12: setting 'wait_time' needs a number of 0 or more, got 'long'"},
        {"negative speed", Map(kRows, "1 Pistol - rewind a move_speed=-1\n"), "T.map:12: setting 'move_speed' needs a number"},
        {"setting twice", Map(kRows, "1 Pistol - rewind a yaw=1 yaw=2\n"), "T.map:12: setting 'yaw' is given twice"},
        {"point after the settings", Map(kRows, "1 Pistol - rewind yaw=1 a\n"),
         "T.map:12: expected a setting name=value after the settings began, got 'a'"},
        {"'v' is a ramp, not a point", Map(kRows, "1 Pistol - rewind v\n"), "T.map:12: patrol point 'v' must be one lowercase letter"},
        {"short enemy line", Map(kRows, "1 Pistol -\n"), "T.map:12: an enemy line reads:"},
        {"mark without entry", Map(rows({{2, "#.....2#"}}), kEnemy),
         "T.map:4: enemy mark '2' at column 7 has no entry in the enemy list"},
        {"entry without mark", Map(kRows, std::string(kEnemy) + "2 Melee - rewind\n"),
         "T.map:13: enemy '2' is listed but not marked on the map"},
        {"enemy listed twice", Map(kRows, std::string(kEnemy) + "1 Melee - rewind\n"),
         "T.map:13: enemy '1' is listed twice (also at line 12)"},
        {"patrol point not on the map", Map(kRows, "1 Pistol - loop a q\n"), "T.map:12: patrol point 'q' is not on the map"},
        {"mark used twice", Map(rows({{2, "#.....1#"}}), kEnemy),
         "T.map:4: enemy mark '1' at column 7 is already used at line 3 column 3"},
        {"patrol point used twice", Map(rows({{3, "#a.....#"}}), kEnemy),
         "T.map:5: patrol point 'a' at column 2 is already used at line 3 column 6"},
        {"facing without points", Map(kRows, "1 Pistol - facing\n"),
         "T.map:12: a facing enemy needs at least one patrol point to face"},
        {"missing start lift", Map("########\n#.1..a.#\n########\n", kEnemy),
         "T.map:2: missing start lift: the map needs a 4 x 4 block of '@'"},
        {"two start lifts", Map(rows({{1, "#@1..a.#"}}), kEnemy),
         "T.map:6: two start lifts: a second block at column 3 (the first is at line 3)"},
        {"start lift not 4 x 4", Map(rows({{7, "##@@@###"}}), kEnemy), "T.map:6: the start lift at column 3 must be a 4 x 4 block"},
        {"two end lifts", Map(rows({{1, "#*1..a*#"}}), kEnemy), "T.map:3: two end lifts"},
        {"ramp without platform", Map(rows({{2, "#^.....#"}}), kEnemy),
         "T.map:4: the ramp at column 2 does not lead up to the platform"},
        {"ramp from no floor", Map(rows({{1, "#=.1.a.#"}, {2, "#^.....#"}, {3, "##.....#"}}), kEnemy),
         "T.map:4: the ramp at column 2 does not start from the floor"},
        {"ramp not a rectangle", Map(rows({{1, "#==...1#"}, {2, "#^^....#"}, {3, "#^...a.#"}}), kEnemy),
         "T.map:4: the ramp at column 2 is not a rectangle of one direction"},
        {"height unclear", Map(rows({{1, "#=+1.a.#"}}), kEnemy),
         "T.map:3: '+' at column 3 touches both the floor and the platform"},
        {"noise zone not a rectangle", Map(rows({{2, "#!!....#"}, {3, "#!.....#"}}), kEnemy),
         "T.map:4: the noise zone at column 2 is not a rectangle of '!'"},
        {"unknown header line", Map(kRows, kEnemy, "size 30\n"), "T.map:1: unknown header line \"size\""},
        {"bad platform height", Map(kRows, kEnemy, "platform 0\n"), "T.map:1: platform height must be a number above 0"},
        {"unknown noise setting", Map(kRows, kEnemy, "noise range=3\n"), "T.map:1: unknown noise setting 'range'"},
        {"bad hint", Map(kRows, kEnemy, "hint 01 maybe text\n"), "T.map:1: a hint line reads:"},
        {"enemies before the grid", "enemies\n" + Map(kRows, kEnemy), "T.map:1: the enemy list comes after the grid"},
        {"no grid", "platform 1\n", "T.map:2: no grid"},
        {"stray line after the grid", "grid\n" + std::string(kRows) + "\n1 Pistol - rewind a\n",
         "T.map:11: expected \"enemies\" after the grid's blank line"},
    };
    for (const Case& c : cases) {
        auto map = game::ParseLevelMap(c.text, "T.map");
        // Stops the test at the first map that is wrongly accepted, as there would be no error to
        // read from it.
        ASSERT_FALSE(map.ok()) << c.what;
        // Comparing just the start lets an expected text leave out long tails, such as the list of
        // known kinds. A message shorter than the expected text still fails, because substr then
        // returns all of it.
        EXPECT_EQ(map.error().substr(0, c.error.size()), c.error) << c.what << "\n  got: " << map.error();
    }
}

// The broken cases prove something only if their base parses: a fault in the base itself could get
// a map refused for a reason other than the change under test.
TEST(LevelMapParse, TheBaseOfTheBrokenCasesIsValid) {
    auto map = game::ParseLevelMap(Map(kRows, kEnemy), "T.map");
    ASSERT_TRUE(map.ok()) << map.error();
    EXPECT_EQ(map->enemies.size(), 1u);
}

}  // namespace
