// The game's layer names and its collision matrix.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/physics/Layers.h"
#include "game/core/Layers.h"

namespace {

using namespace engine;
namespace Layer = game::Layer;

TEST(Layers, NamesAndNumbersRoundTrip) {
    const std::pair<const char*, int> named[] = {
        {"Default", 0},  {"Player", 8},       {"Enemy", 9},        {"Wall", 10},         {"Cover", 11},
        {"AirWall", 12}, {"PlayerBullet", 13}, {"Slope", 14},       {"EnemyBullet", 15}, {"Ground", 16},
        {"PlayerGrenade", 17}, {"EnemyGrenade", 18}, {"Pickup", 19},
    };
    for (auto [name, layer] : named) {
        EXPECT_EQ(LayerFromName(name), layer) << name;
        EXPECT_STREQ(LayerName(layer), name);
    }
    // Failure has to be -1, because 0 is a real layer, Default.
    EXPECT_EQ(LayerFromName("player"), -1) << "names are exact";
    EXPECT_EQ(LayerFromName(""), -1);
    // Layer 3 is in range but unnamed and 40 is out of range; both must give an empty string, as a
    // null pointer would fail EXPECT_STREQ.
    EXPECT_STREQ(LayerName(3), "");
    EXPECT_STREQ(LayerName(40), "");
    EXPECT_EQ(LayerBit(Layer::Enemy), 1u << 9);
    // Shifting a 32-bit one by 32 is undefined in C++, so a layer past 31 must give an empty mask.
    EXPECT_EQ(LayerBit(32), 0u);
    // The character's line of sight: enemies, walls, cover, slopes and ground.
    EXPECT_EQ(LayerBit(Layer::Enemy) | LayerBit(Layer::Wall) | LayerBit(Layer::Cover) | LayerBit(Layer::Slope) |
                  LayerBit(Layer::Ground),
              85504u);
}

TEST(Layers, MatrixIsTheGamesTableAndNothingElse) {
    using namespace Layer;
    // A layer named in a row but missing here is silently dropped from the expected pairs, so
    // extend both together.
    const int columns[] = {Player, Enemy, Wall, Cover, AirWall, Slope, Ground, Pickup};
    // One row per line of the game's table: which of the columns it collides with.
    const std::pair<int, std::set<int>> rows[] = {
        {Player, {Enemy, Wall, Cover, AirWall, Slope, Ground, Pickup}},
        {Enemy, {Player, Enemy, Wall, Cover, AirWall, Slope, Ground}},
        {PlayerBullet, {Enemy, Wall, Cover, Slope, Ground}},
        {EnemyBullet, {Player, Wall, Cover, Slope, Ground}},
        {PlayerGrenade, {Enemy, Wall, Cover, Slope, Ground}},
        {EnemyGrenade, {Player, Wall, Cover, Slope, Ground}},
        {Pickup, {Player, Wall, Cover, Slope, Ground}},
    };
    std::set<std::pair<int, int>> expected;
    for (auto& [row, hits] : rows)
        for (int column : columns)
            if (hits.count(column)) {
                // Wall has no row of its own, so {Wall, Player} comes only from this mirrored
                // insert; pairs listed from both sides, such as Player and Enemy, collapse in the
                // set.
                expected.insert({row, column});
                expected.insert({column, row});
            }
    // Default is in neither table, so its two partners are added by hand, in both orders.
    expected.insert({Default, Player});
    expected.insert({Player, Default});
    expected.insert({Default, Enemy});
    expected.insert({Enemy, Default});

    // All 1024 ordered pairs are checked, so unnamed layers must collide with nothing; the number
    // is printed because their names are empty.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            EXPECT_EQ(LayersCollide(a, b), expected.count({a, b}) == 1) << LayerName(a) << a << " x " << LayerName(b) << b;
    EXPECT_FALSE(LayersCollide(-1, Player));
    EXPECT_FALSE(LayersCollide(Player, 99));
}

}  // namespace
