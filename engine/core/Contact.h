#pragma once
// What a component learns about a physics contact. Filled by the physics module; delivered
// after each simulation step, never inside it.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

struct Contact {
    ObjectRef other;      // the object whose collider touched ours
    glm::vec3 point{0};   // first contact point, world
    glm::vec3 normal{0};  // pointing from the other collider towards ours
    // The layer `other` was on when the contact began. Kept with the pair, so an end still
    // says what was left when `other` has been destroyed (and reads as none).
    int otherLayer = -1;
};

}  // namespace engine
