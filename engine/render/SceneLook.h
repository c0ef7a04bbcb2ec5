#pragma once
// What the renderer paints the level's boxes with, by physics layer (which layers are drawn as
// boxes, their side and top colours, which one carries the floor grid), and the name of the
// material float that whitens a part (its hit flash). The engine knows none of them: the game
// hands its look over when it is loaded. Until then nothing is drawn as a box and no float
// flashes.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"

namespace engine {

struct LayerLook {
    bool drawn = false;  // the layer's box colliders are drawn as boxes
    bool grid = false;   // with the floor's grid on their tops
    glm::vec3 side{1.0f, 0.0f, 1.0f};
    glm::vec3 top{1.0f, 0.0f, 1.0f};
    bool floor = false;  // pictures that lie on the floor only (SpriteRenderer::floorOnly) show on it
};

struct SceneLook {
    std::array<LayerLook, kLayerCount> layers{};
    std::string flashProperty;  // empty: no part flashes
};

void SetSceneLook(SceneLook look);
const SceneLook& CurrentSceneLook();
// Counts the looks handed over, so what was found by a look's names can tell it is stale.
int SceneLookGeneration();

}  // namespace engine
