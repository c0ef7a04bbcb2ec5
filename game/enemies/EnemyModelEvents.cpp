#include "game/enemies/EnemyModelEvents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/enemies/Enemy.h"

namespace game {

namespace {
const bool registered =
    engine::RegisterComponent<EnemyModelEvents>("EnemyModelEvents").Method("StrikeHit", &EnemyModelEvents::StrikeHit);
}

void EnemyModelEvents::StrikeHit() {
    if (Enemy* enemy = gameObject().GetComponentInParent<Enemy>()) enemy->StrikeHit();
}

}  // namespace game
