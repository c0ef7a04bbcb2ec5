#pragma once
// A flat picture in the world (the bars over heads, aim tags, the empty-magazine sign): what to
// draw and at what size; the renderer draws it facing the way its object faces.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    std::string sprite;        // picture path under the sprites folder
    glm::vec2 size{1.0f};      // world units
    glm::vec4 color{1.0f};
};

}  // namespace engine
