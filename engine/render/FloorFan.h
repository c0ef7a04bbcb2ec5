#pragma once
// A flat fan lying on the floor (an enemy's cone of sight): one point at its apex and a rim of
// points, in world space, drawn as the triangles from the apex to each pair of neighbouring rim
// points, see-through, after the opaque world with the effects. Its owner sizes the points once
// (`SetRimSize`) and rewrites them in place as often as it likes, so a fan rebuilt every step
// takes nothing from the heap.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class FloorFan : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.3f};  // alpha: how much of the floor shows through
    glm::vec3 apex{0.0f};
    std::vector<glm::vec3> rim;  // in order round the fan; fewer than two draws nothing

    void SetRimSize(size_t count) { rim.assign(count, glm::vec3(0.0f)); }
};

}  // namespace engine
