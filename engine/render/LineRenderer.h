#pragma once
// A line through points in the world (the sniper's aiming line).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions;  // world points
    float width = 0.05f;
    glm::vec4 color{1.0f, 0.2f, 0.3f, 1.0f};

    void SetPositionCount(int count) { positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    void SetPosition(int index, const glm::vec3& p) {
        if (index >= 0 && static_cast<size_t>(index) < positions.size()) positions[static_cast<size_t>(index)] = p;
    }
};

}  // namespace engine
