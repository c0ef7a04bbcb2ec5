#pragma once
// A text in the world (the hit points over a head): the renderer draws it centred on the
// object in its x-y plane, and never mirrored: seen from the object's front (+z towards the
// eye) it reads left to right all the same.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class TextMesh : public Component {
public:
    std::string text;
    float size = 0.3f;  // height of a line, world units
    glm::vec4 color{1.0f};
    // A dark edge round every glyph (alpha 0: none), `outlineWidth` a share of the line height.
    glm::vec4 outlineColor{0.0f};
    float outlineWidth = 0.08f;
};

}  // namespace engine
