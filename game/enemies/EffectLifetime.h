#pragma once
// An effect copied for one moment (an enemy's alert "!", its death burst) removes itself once
// it has played.
#include "engine/core/Component.h"

namespace game {

class EffectLifetime : public engine::Component {
public:
    float seconds = 1.0f;
    float age = 0.0f;

protected:
    void OnFrame() override;
};

}  // namespace game
