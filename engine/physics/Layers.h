#pragma once
// The game's physics layers and which of them collide. An object's layer decides what its
// colliders meet; queries take a mask with one bit per layer.
#include <cstdint>
#include <string_view>

namespace engine::Layer {
// UI holds models shown by the interface (ModelView): it collides with nothing and the main
// camera never draws it.
constexpr int Default = 0, UI = 5, Player = 8, Enemy = 9, Wall = 10, Cover = 11, AirWall = 12, PlayerBullet = 13,
              Slope = 14, EnemyBullet = 15, Ground = 16, PlayerGrenade = 17, EnemyGrenade = 18, Pickup = 19;
constexpr int kCount = 32;
}  // namespace engine::Layer

namespace engine {

constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < Layer::kCount ? (1u << layer) : 0u;
}
constexpr uint32_t kAllLayers = 0xffffffffu;

// "Player" -> 8, ... "Default" -> 0; -1 if unknown.
int LayerFromName(std::string_view name);
// "" for layers without a name.
const char* LayerName(int layer);
// The collision matrix (symmetric). Layers outside 0..31 collide with nothing.
bool LayersCollide(int a, int b);
// Every layer `layer` collides with, one bit each.
uint32_t LayerCollisionMask(int layer);

}  // namespace engine
