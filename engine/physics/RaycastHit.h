#pragma once
// What a ray or line cast found: the nearest collider in its path.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Collider;

struct RaycastHit {
    ObjectRef object;              // the object carrying the collider hit
    Collider* collider = nullptr;
    glm::vec3 point{0}, normal{0};  // world; the normal faces the ray's origin
    float distance = 0;            // from the ray's origin
};

}  // namespace engine
