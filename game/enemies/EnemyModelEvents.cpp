/*
 * Registers a handler under the strike event's name, so that the model's clip can reach the Enemy
 * above it in the hierarchy.
 */
#include "game/enemies/EnemyModelEvents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyNames.h"

namespace game {

namespace {
// The body's clips call it by the event's name.
const bool registered = engine::RegisterComponent<EnemyModelEvents>("EnemyModelEvents")
                            .Method(enemy_names::kStrikeHitEvent, &EnemyModelEvents::StrikeHit)
                            .NeedsAnimator({}, {}, {}, {enemy_names::kStrikeHitEvent});
}

void EnemyModelEvents::StrikeHit() {
    // With no Enemy found there, the event does nothing.
    if (Enemy* enemy = gameObject().GetComponentInParent<Enemy>()) enemy->StrikeHit();
}

}  // namespace game
