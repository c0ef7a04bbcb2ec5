// Registration of the enemies' data-only components.
#include "engine/core/ComponentRegistry.h"
#include "game/enemies/EnemyShoot.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<EnemyShoot>("EnemyShoot")
                            .Field("maxRemoteShootDistance", &EnemyShoot::maxRemoteShootDistance)
                            .Field("maxMeleeDistance", &EnemyShoot::maxMeleeDistance);
}

}  // namespace game
