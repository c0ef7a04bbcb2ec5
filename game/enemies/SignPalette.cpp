/*
 * Reads two player options, testing for a store first so that PlayerOptions is not consulted in a
 * world without one.
 */
#include "game/enemies/SignPalette.h"

#include "engine/core/World.h"
#include "game/core/PlayerOptions.h"

namespace game::sign_palette {

bool ColourSafeSignsOn(engine::World& world) { return world.hasStore() && PlayerOptions::ColourSafeSigns(); }
bool VisionConesOn(engine::World& world) { return world.hasStore() && PlayerOptions::VisionCones(); }

}  // namespace game::sign_palette
