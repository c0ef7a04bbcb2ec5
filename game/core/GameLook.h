#pragma once
// How the game's level looks to the renderer: the colours of its boxes by physics layer and the
// material float of the hit flash. Handed to the engine when the game is loaded (GameLook.cpp).
#include "engine/render/SceneLook.h"

namespace game {

// The material float that whitens a part while it is hit.
inline constexpr const char* kHitFlashProperty = "_GitHitSW";

engine::SceneLook GameSceneLook();

}  // namespace game
