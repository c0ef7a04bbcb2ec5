#pragma once
// Two distances some enemy templates carry. Nothing reads them: the firing distance is 0.6 of
// the gun's range (Enemy).
#include "engine/core/Component.h"

namespace game {

class EnemyShoot : public engine::Component {
public:
    int maxRemoteShootDistance = 10;
    int maxMeleeDistance = 1;
};

}  // namespace game
