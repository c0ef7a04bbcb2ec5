/*
 * Registers GuideHint with its text as a field; it has no behaviour.
 */
#include "game/level/GuideHint.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<GuideHint>("GuideHint").Field("text", &GuideHint::text);
}

}  // namespace game
