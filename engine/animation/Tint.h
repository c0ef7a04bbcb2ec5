#pragma once
// A colour multiplied into the look of an object's part by the renderer: the hit flash, a
// lamp turning red, a panel fading. Animation "color" tracks write it (and add one where a
// part has none).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Tint : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // rgba
};

}  // namespace engine
