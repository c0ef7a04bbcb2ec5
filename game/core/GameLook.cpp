#include "game/core/GameLook.h"

#include "game/core/Layers.h"

namespace game {

namespace {
[[maybe_unused]] const bool handedOver = (engine::SetSceneLook(GameSceneLook()), true);
}  // namespace

engine::SceneLook GameSceneLook() {
    engine::SceneLook look;
    auto set = [&](int layer, glm::vec3 side, glm::vec3 top, bool grid = false) {
        look.layers[static_cast<size_t>(layer)] = {true, grid, side, top};
    };
    set(Layer::Ground, {0.78f, 0.75f, 0.70f}, {0.78f, 0.75f, 0.70f}, true);  // light warm grey, gridded
    set(Layer::Wall, {0.24f, 0.28f, 0.34f}, {0.52f, 0.57f, 0.64f});        // slate, lighter on top
    set(Layer::Cover, {0.50f, 0.46f, 0.28f}, {0.50f, 0.46f, 0.28f});       // wood / olive
    set(Layer::Slope, {0.86f, 0.84f, 0.80f}, {0.86f, 0.84f, 0.80f});       // a lighter floor
    // The aim ring and other pictures lying on the floor show on these only.
    look.layers[static_cast<size_t>(Layer::Ground)].floor = look.layers[static_cast<size_t>(Layer::Slope)].floor = true;
    look.flashProperty = kHitFlashProperty;
    return look;
}

}  // namespace game
