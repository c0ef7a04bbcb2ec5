// The registry of the enemies alive in the world: each joins it when made and leaves it when
// destroyed (Enemy.cpp); these are the look-ups by distance.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "game/enemies/Enemy.h"

namespace game {

engine::LiveList<Enemy> Enemy::enemy_list;

Enemy* Enemy::GetNearest(const glm::vec3& pos, float range) {
    Enemy* best = nullptr;
    float bestDist = range;
    for (Enemy* e : enemy_list) {
        const float d = glm::distance(e->transform().position(), pos);
        if (d < bestDist) {
            bestDist = d;
            best = e;
        }
    }
    return best;
}

std::vector<Enemy*> Enemy::GetAllInRange(const glm::vec3& pos, float range) {
    std::vector<Enemy*> out;
    for (Enemy* e : enemy_list)
        if (glm::distance(e->transform().position(), pos) < range) out.push_back(e);
    return out;
}

}  // namespace game
