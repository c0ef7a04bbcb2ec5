#pragma once
// An axis-aligned rectangle of the interface, in canvas units or in screen pixels (origin
// bottom left, y up in both).
#include <glm/glm.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a press on the border of two buttons lands on the top one.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    UiRect Scaled(float s) const { return {min * s, max * s}; }
};

}  // namespace engine
