#pragma once
// The colour-safe state sign over an enemy, the player's option: an eye while the enemy
// patrols, an exclamation mark once it is alerted, chasing or looking round, each in the
// colour-safe palette (SignPalette.h), so the two read apart by shape as well as by colour. It
// sits above the hit-point bar and turns with it to the camera, and goes with the bar when the
// enemy dies. While it is shown it is the enemy's alert mark (the listener then pops no other).
// With the option off nothing is made and the enemy looks as it always has.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/enemies/SignPalette.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Enemy;

class EnemyStateSign : public engine::Component {
public:
    std::string patrol_sprite = "Fx/SignEye";
    std::string alerted_sprite = "Fx/SignAlert";
    glm::vec2 size{1.0f, 1.0f};
    glm::vec3 offset{0.0f, 0.7f, 0.0f};  // above the bar's centre

    // The sign's object, made before the enemy's first frame when the option is on (none otherwise).
    engine::GameObject* sign() const { return sign_.get(); }
    // Whether the sign stands for the enemy's state (the option is on and the enemy alive).
    bool Showing() const;
    sign_palette::SignKind kind() const { return kind_; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Show(sign_palette::SignKind kind);

    Enemy* enemy_ = nullptr;
    engine::ObjectRef sign_;
    engine::ComponentRef<engine::SpriteRenderer> picture_;
    sign_palette::SignKind kind_ = sign_palette::SignKind::Keep;
};

}  // namespace game
