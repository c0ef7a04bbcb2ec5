/*
 * Paints the scene in this component's colours while it is shown and restores the game's look once
 * it is hidden or destroyed. The scene look is shared, so ownership goes by its generation number:
 * OnShow records it straight after setting the look, and HandBack restores only while that number
 * is still current.
 */
#include "game/level/map/ZoneLook.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/SceneLook.h"
#include "game/core/GameLook.h"
#include "game/core/Layers.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<ZoneLook>("ZoneLook")
                            .Field("zone", &ZoneLook::zone)
                            .Field("floor", &ZoneLook::floor)
                            .Field("slope", &ZoneLook::slope)
                            .Field("wallSide", &ZoneLook::wallSide)
                            .Field("wallTop", &ZoneLook::wallTop)
                            .Field("cover", &ZoneLook::cover)
                            .Field("coverDrawn", &ZoneLook::coverDrawn);
}  // namespace

ZoneLook::~ZoneLook() { HandBack(); }

bool ZoneLook::InForce() const { return handedOver_ >= 0 && handedOver_ == engine::SceneLookGeneration(); }

void ZoneLook::OnShow() {
    // Starting from the game's own look keeps the layers not set below at their usual colours,
    // with nothing left over from another zone.
    engine::SceneLook look = GameSceneLook();
    auto set = [&](int layer, glm::vec3 side, glm::vec3 top) {
        engine::LayerLook& l = look.layers[static_cast<size_t>(layer)];
        l.side = side;
        l.top = top;
    };
    set(Layer::Ground, floor, floor);
    set(Layer::Slope, slope, slope);
    set(Layer::Wall, wallSide, wallTop);
    set(Layer::Cover, cover, cover);
    look.layers[static_cast<size_t>(Layer::Cover)].drawn = coverDrawn;
    engine::SetSceneLook(std::move(look));
    handedOver_ = engine::SceneLookGeneration();
}

void ZoneLook::OnHide() { HandBack(); }

void ZoneLook::HandBack() {
    if (InForce()) engine::SetSceneLook(GameSceneLook());
    // Forgotten either way, so the destructor's call after a hide changes nothing.
    handedOver_ = -1;
}

}  // namespace game
