#pragma once
// Small helpers shared by the files of the enemy (Enemy*.cpp).
#include <glm/glm.hpp>

namespace game::enemy_parts {

// The horizontal part of a vector.
inline glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}

}  // namespace game::enemy_parts
