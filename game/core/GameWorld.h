#pragma once
// The engine modules every run of the game uses, set up the game's way: navigation (its agents
// move before the physics step), physics with the game's gravity, animation, and the level
// maps served as templates under "LevelScene/". The program, the tests and the tools make one
// next to their World.
#include <glm/glm.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class World;
}

namespace game {

inline constexpr glm::vec3 kGravity{0.0f, -25.0f, 0.0f};

class GameWorld {
public:
    explicit GameWorld(engine::World& world);

    engine::NavigationWorld navigation;
    engine::PhysicsWorld physics;
    engine::AnimationSystem animation;
};

}  // namespace game
