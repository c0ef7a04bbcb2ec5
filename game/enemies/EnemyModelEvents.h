#pragma once
// Sits on an enemy's "Model", where its body animator calls clip events by name, and hands
// them to the Enemy on the enemy's root.
#include "engine/core/Component.h"

namespace game {

class EnemyModelEvents : public engine::Component {
public:
    // The melee strike's blow lands.
    void StrikeHit();
};

}  // namespace game
