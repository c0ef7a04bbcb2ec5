// The registry of the enemies alive in the world: each joins it when made and leaves it when
// destroyed (Enemy.cpp); these are the look-ups by distance.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LiveListQueries.h"
#include "game/enemies/Enemy.h"

namespace game {

engine::LiveList<Enemy> Enemy::enemy_list;

Enemy* Enemy::GetNearest(const glm::vec3& pos, float range) { return engine::NearestWithin(enemy_list, pos, range); }

std::vector<Enemy*> Enemy::GetAllInRange(const glm::vec3& pos, float range) {
    return engine::AllWithin(enemy_list, pos, range);
}

}  // namespace game
