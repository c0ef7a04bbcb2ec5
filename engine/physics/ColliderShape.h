#pragma once
// The size of a collider's shape in world units, once the object's scale is applied. The
// physics adapter builds its library shape from this, so collider headers stay free of it.
#include <glm/glm.hpp>

namespace engine {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0};  // box
    float radius = 0;          // sphere, capsule
    float height = 0;          // capsule: end to end along the object's y axis

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
