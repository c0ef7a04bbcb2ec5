// The two map rules about how a fight opens: no enemy starts close to the start lift's door in
// plain sight of it (the soldier would step out under fire), and a boss room is the boss and a
// few guards. One small room, the lift below it, with what each case puts in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/map/LevelMapCheck.h"

namespace {

// A room 10 wide (rows 1..10), its near wall open onto the start lift (rows 12..15, columns
// 5..8). The lift's door is at x 0, z 2; a cell (column, row) has its centre at
// (column - 6.5, 13.5 - row).
struct Room {
    std::vector<std::string> rows = {
        "~############~", "~#..........#~", "~#..........#~", "~#..........#~", "~#..........#~",
        "~#..........#~", "~#..........#~", "~#..........#~", "~#..........#~", "~#..........#~",
        "~#..........#~", "~####....####~", "~~~~#@@@@#~~~~", "~~~~#@@@@#~~~~", "~~~~#@@@@#~~~~",
        "~~~~#@@@@#~~~~", "~~~~######~~~~"};
    std::vector<std::string> enemies;
    static constexpr const char* kMarks = "123456789ABCDEF";

    Room& Put(int column, int row, const std::string& kind) {
        const char mark = kMarks[enemies.size()];
        rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = mark;
        enemies.push_back(std::string(1, mark) + " " + kind + " - rewind");
        return *this;
    }
    Room& Cover(int column0, int column1, int row, char piece) {
        for (int c = column0; c <= column1; ++c) rows[static_cast<size_t>(row)][static_cast<size_t>(c)] = piece;
        return *this;
    }
    std::vector<std::string> Faults(int levelNum, bool boss) const {
        std::string text = "grid\n";
        for (const std::string& r : rows) text += r + "\n";
        text += "\nenemies\n";
        for (const std::string& e : enemies) text += e + "\n";
        auto map = game::ParseLevelMap(text, "T.map");
        EXPECT_TRUE(map.ok()) << map.error();
        if (!map.ok()) return {map.error()};
        return game::CheckLevelMap(*map, levelNum, boss);
    }
};

// A boss room's boss with `guards` pistol men at the back, far from the door.
Room BossRoom(int guards) {
    Room room;
    room.Put(7, 2, "Boss");
    const int spots[][2] = {{3, 2}, {5, 2}, {9, 2}, {11, 2}, {3, 4}, {5, 4}, {7, 4}, {9, 4}, {11, 4}};
    for (int i = 0; i < guards; ++i) room.Put(spots[i][0], spots[i][1], "Pistol");
    return room;
}

TEST(LevelMapFightRules, AnEnemyNearTheStartLiftsDoorMustBeHiddenFromIt) {
    struct Case {
        const char* what;
        Room room;
        std::vector<std::string> faults;
    };
    const std::string inSight = "T.map:21: enemy '1' starts ";
    const std::vector<Case> cases = {
        {"3.5 away, nothing between", Room().Put(7, 8, "Pistol"),
         {inSight + "3.5 from the start lift's door in plain sight of it: keep it 6 away or behind a wall or a tall crate"}},
        {"4.5 away over a low wall, which an enemy's eyes see across", Room().Put(7, 7, "Pistol").Cover(6, 8, 9, '-'),
         {inSight + "4.5 from the start lift's door in plain sight of it: keep it 6 away or behind a wall or a tall crate"}},
        {"4.5 away behind a tall crate", Room().Put(7, 7, "Pistol").Cover(6, 8, 9, '+'), {}},
        {"4.7 away beside the door, behind the room's near wall", Room().Put(2, 10, "Melee"), {}},
        {"7.5 away in plain sight", Room().Put(7, 4, "Pistol"), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.room.Faults(0, true), c.faults) << c.what;
}

TEST(LevelMapFightRules, ABossRoomHoldsOneBossAndAtMostSixGuards) {
    EXPECT_EQ(BossRoom(game::MaxBossGuards).Faults(16, true), std::vector<std::string>{});
    EXPECT_EQ(BossRoom(game::MaxBossGuards + 1).Faults(16, true),
              std::vector<std::string>{
                  "T.map:2: the boss has 7 guards: a boss room holds the boss and at most 6, not a swarm"});
    Room twoBosses = BossRoom(2);
    twoBosses.Put(7, 4, "Boss");
    EXPECT_EQ(twoBosses.Faults(16, true), std::vector<std::string>{"T.map:2: a boss room has one boss, this one 2"});
}

}  // namespace
