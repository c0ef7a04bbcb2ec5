#pragma once
// The listener on every enemy: it drives the walking and running animation from the enemy's
// movement, shows the alert "!" and the death effect, and makes a melee enemy strike when the
// character touches it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"

namespace engine {
class Animator;
}

namespace game {

class EnemyVision;

class EnemyDemo : public engine::Component {
public:
    engine::TemplateRef exclama_prefab;   // the alert "!"
    engine::TemplateRef death_fx_prefab;  // the death effect
    EnemyVision* enemy = nullptr;         // the own vision
    engine::ComponentRef<engine::Animator> animator;  // the child "Model"'s

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void OnAlert();
    void OnTouch();
    void OnDeath();
};

}  // namespace game
