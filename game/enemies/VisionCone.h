#pragma once
// The cone object of an enemy's sight: it is handed the vision's reach and opening when made.
// The enemy hides it at once and nothing shows it again, so it is never drawn.
#include "engine/core/Component.h"

namespace game {

class EnemyVision;

class VisionCone : public engine::Component {
public:
    EnemyVision* target = nullptr;
    float vision_angle = 0;
    float vision_range = 0;
    float vision_near_range = 0;
};

}  // namespace game
