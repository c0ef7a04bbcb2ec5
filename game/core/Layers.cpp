#include "game/core/Layers.h"

#include <initializer_list>
#include <utility>

namespace game {

namespace {
constexpr uint32_t Bits(std::initializer_list<int> layers) {
    uint32_t bits = 0;
    for (int l : layers) bits |= engine::LayerBit(l);
    return bits;
}

// Handed over before any content is read: templates name their layers.
[[maybe_unused]] const bool handedOver = (engine::SetLayerTable(GameLayerTable()), true);
}  // namespace

engine::LayerTable GameLayerTable() {
    using namespace Layer;
    engine::LayerTable t;
    const std::pair<int, const char*> names[] = {
        {Default, "Default"}, {UI, "UI"},           {Player, "Player"},
        {Enemy, "Enemy"},     {Wall, "Wall"},       {Cover, "Cover"},
        {AirWall, "AirWall"}, {PlayerBullet, "PlayerBullet"}, {Slope, "Slope"},
        {EnemyBullet, "EnemyBullet"}, {Ground, "Ground"}, {PlayerGrenade, "PlayerGrenade"},
        {EnemyGrenade, "EnemyGrenade"}, {Pickup, "Pickup"},
    };
    for (auto [layer, name] : names) t.names[static_cast<size_t>(layer)] = name;
    // The rows of the game's matrix (the engine makes it symmetric). Static geometry (walls,
    // cover, air walls, slopes, ground) never collides with itself, triggers on the default
    // layer only meet the two kinds of character, and the interface layer meets nothing.
    const uint32_t solid = Bits({Wall, Cover, Slope, Ground});
    t.collides[Player] = Bits({Enemy, AirWall, Pickup}) | solid;
    t.collides[Enemy] = Bits({Player, Enemy, AirWall}) | solid;
    t.collides[PlayerBullet] = Bits({Enemy}) | solid;
    t.collides[EnemyBullet] = Bits({Player}) | solid;
    t.collides[PlayerGrenade] = Bits({Enemy}) | solid;
    t.collides[EnemyGrenade] = Bits({Player}) | solid;
    t.collides[Pickup] = Bits({Player}) | solid;
    t.collides[Default] = Bits({Player, Enemy});
    t.effectsTag = kEffectsTag;
    return t;
}

}  // namespace game
