#pragma once
// A grenade (the character's and the enemies'): on contact it explodes, hurting every opponent
// within 5 units and pushing them away, and goes back to its pool.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/projectiles/Bullet.h"

namespace game {

class ExplodingProjectileExplosion2 : public Bullet {
public:
    engine::ObjectRef impactPrefab;  // the explosion effect, copied at each blast
    engine::ObjectRef particleKillGroup;
    engine::ObjectRef boomScope;     // the landing ring, with its animator
    bool LookRotation = false;
    bool Missile = false;
    bool explodeOnTimer = false;
    int collisionNum = 0;
    glm::vec3 flyTime{0};  // the launch velocity, set by the shooter after Init

    void Init(int Atk, BulletMaster BulletType);
};

}  // namespace game
