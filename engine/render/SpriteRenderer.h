#pragma once
// A flat picture in the world (the bars over heads, aim tags, the empty-magazine sign): what to
// draw and at what size; the renderer draws it in the object's x-y plane, both sides shown,
// the picture upright and unmirrored when looked at along the object's +z.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/SpriteCache.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    std::string sprite;        // picture path under the sprites folder
    glm::vec2 size{1.0f};      // world units
    glm::vec4 color{1.0f};
    // The point of the picture that sits on the object (0..1 from its lower left). A bar that
    // shrinks by its size keeps the edge at its pivot in place: (0, 0.5) empties to the left.
    glm::vec2 pivot{0.5f};
    // Shown only where the floor is what the camera sees (the layers the scene look marks as
    // floor): a ring lying on the floor never shows over the void beside a platform or on a
    // wall standing in it.
    bool floorOnly = false;
    mutable SpriteCache spriteCache;  // the renderer's: `sprite` resolved once per change
};

}  // namespace engine
