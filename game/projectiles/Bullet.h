#pragma once
// The base of every projectile: its damage and its side. The shooters set these (and place,
// name, layer and launch the projectile); the projectile acts alone from then on.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GunTypes.h"

namespace game {

class Bullet : public engine::Component {
public:
    int atk = 0;
    BulletMaster bulletType = BulletMaster::Player;
    glm::vec3 forward{0};  // flight direction of the self-driven bullets
    float speed = 0;       // flight speed of the self-driven bullets
    engine::ObjectRef shooter;  // the enemy that fired it (none for the soldier's own)
};

}  // namespace game
