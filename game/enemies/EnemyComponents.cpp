// Registration of the enemies' data-only components.
#include "engine/core/ComponentRegistry.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/VisionCone.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<EnemyShoot>("EnemyShoot")
                            .Field("maxRemoteShootDistance", &EnemyShoot::maxRemoteShootDistance)
                            .Field("maxMeleeDistance", &EnemyShoot::maxMeleeDistance) &&
                        engine::RegisterComponent<VisionCone>("VisionCone")
                            .Field("vision_angle", &VisionCone::vision_angle)
                            .Field("vision_range", &VisionCone::vision_range)
                            .Field("vision_near_range", &VisionCone::vision_near_range);
}

}  // namespace game
