#pragma once
// A squeaky floor or a tin-can trap: when the character walks into its trigger it alerts every
// enemy within range, then stays quiet for a while. Level maps place them.
#include "engine/core/Component.h"

namespace game {

class NoiseZone : public engine::Component {
public:
    float alert_range = 20.0f;  // enemies strictly closer than this hear it
    float cooldown = 4.0f;      // seconds before it can go off again
    float timer = 0.0f;

    // PENDING: the enemy work adds the trigger entry (only for what carries a VisionTarget),
    // the alert of the enemies in range, the noise effect and its sound.
};

}  // namespace game
