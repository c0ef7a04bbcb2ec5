#include "engine/physics/Layers.h"

#include <array>

namespace engine {
namespace {

struct NamedLayer {
    std::string_view name;
    int layer;
};

constexpr NamedLayer kNames[] = {
    {"Default", Layer::Default},
    {"UI", Layer::UI},
    {"Player", Layer::Player},
    {"Enemy", Layer::Enemy},
    {"Wall", Layer::Wall},
    {"Cover", Layer::Cover},
    {"AirWall", Layer::AirWall},
    {"PlayerBullet", Layer::PlayerBullet},
    {"Slope", Layer::Slope},
    {"EnemyBullet", Layer::EnemyBullet},
    {"Ground", Layer::Ground},
    {"PlayerGrenade", Layer::PlayerGrenade},
    {"EnemyGrenade", Layer::EnemyGrenade},
    {"Pickup", Layer::Pickup},
};

// The rows of the game's matrix; the table is made symmetric below. Static geometry (walls,
// cover, air walls, slopes, ground) never collides with itself, and triggers on the default
// layer only meet the two kinds of character.
constexpr uint32_t Bits(std::initializer_list<int> layers) {
    uint32_t bits = 0;
    for (int l : layers) bits |= LayerBit(l);
    return bits;
}

std::array<uint32_t, Layer::kCount> BuildMatrix() {
    using namespace Layer;
    const uint32_t solid = Bits({Wall, Cover, Slope, Ground});
    const std::pair<int, uint32_t> rows[] = {
        {Player, Bits({Enemy, AirWall, Pickup}) | solid},
        {Enemy, Bits({Player, Enemy, AirWall}) | solid},
        {PlayerBullet, Bits({Enemy}) | solid},
        {EnemyBullet, Bits({Player}) | solid},
        {PlayerGrenade, Bits({Enemy}) | solid},
        {EnemyGrenade, Bits({Player}) | solid},
        {Pickup, Bits({Player}) | solid},
        {Default, Bits({Player, Enemy})},
    };
    std::array<uint32_t, kCount> m{};
    for (auto [layer, mask] : rows) {
        for (int other = 0; other < kCount; ++other) {
            if (!(mask & LayerBit(other))) continue;
            m[layer] |= LayerBit(other);
            m[other] |= LayerBit(layer);
        }
    }
    return m;
}

const std::array<uint32_t, Layer::kCount>& Matrix() {
    static const auto m = BuildMatrix();
    return m;
}

}  // namespace

int LayerFromName(std::string_view name) {
    for (const NamedLayer& n : kNames)
        if (n.name == name) return n.layer;
    return -1;
}

const char* LayerName(int layer) {
    for (const NamedLayer& n : kNames)
        if (n.layer == layer) return n.name.data();
    return "";
}

uint32_t LayerCollisionMask(int layer) {
    return layer >= 0 && layer < Layer::kCount ? Matrix()[layer] : 0u;
}

bool LayersCollide(int a, int b) { return (LayerCollisionMask(a) & LayerBit(b)) != 0; }

}  // namespace engine
