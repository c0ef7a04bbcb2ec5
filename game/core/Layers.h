#pragma once
// The game's physics layers (the names content uses) and which of them collide. The table is
// handed to the engine when the game is loaded (Layers.cpp).
#include <cstdint>

#include "engine/physics/Layers.h"

namespace game::Layer {
constexpr int Default = 0, UI = engine::kInterfaceLayer, Player = 8, Enemy = 9, Wall = 10, Cover = 11, AirWall = 12,
              PlayerBullet = 13, Slope = 14, EnemyBullet = 15, Ground = 16, PlayerGrenade = 17, EnemyGrenade = 18,
              Pickup = 19;
}  // namespace game::Layer

namespace game {

// The tag of effect objects (alert marks, death effects): their colliders are off, and bullets
// pass through them.
inline constexpr const char* kEffectsTag = "FX";

// The game's table, as the engine has it after loading.
engine::LayerTable GameLayerTable();

}  // namespace game
