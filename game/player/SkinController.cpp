#include "game/player/SkinController.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<SkinController>("SkinController")
                            .Method("ChangeSkinMetarials", &SkinController::ChangeSkinMetarials);
}

void SkinController::ChangeSkinMetarials(bool hit) {
    hitMaterials = hit;
    // PENDING: the head and body models swap their materials once the renderer and the
    // character's models exist (soldier and renderer issues).
}

}  // namespace game
