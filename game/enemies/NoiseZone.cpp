#include "game/enemies/NoiseZone.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<NoiseZone>("NoiseZone")
                            .Field("alert_range", &NoiseZone::alert_range)
                            .Field("cooldown", &NoiseZone::cooldown);
}

}  // namespace game
