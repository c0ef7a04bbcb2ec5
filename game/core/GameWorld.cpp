/*
 * Builds the three modules on one world, then sets gravity and registers the level map loader.
 */
#include "game/core/GameWorld.h"

#include "engine/core/World.h"
#include "game/level/map/LevelMapTemplate.h"

namespace game {

GameWorld::GameWorld(engine::World& world) : navigation(world), physics(world), animation(world) {
    physics.SetGravity(kGravity);
    RegisterLevelMapLoader(world.resources());
}

}  // namespace game
