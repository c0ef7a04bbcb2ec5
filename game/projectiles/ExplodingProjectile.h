#pragma once
// A straight bullet (pistol, assault rifle, sub-machine gun, sniper rifle, hunting-rifle
// pellets, mini gun): on contact it damages the one body it hit, leaves a pooled impact at the
// contact point and goes back to its pool.
#include "engine/core/Ref.h"
#include "game/projectiles/Bullet.h"

namespace game {

class ExplodingProjectile : public Bullet {
public:
    engine::ObjectRef impactPrefab;  // its name is a GunBulletImpactType member name
    engine::ObjectRef particleKillGroup;
    bool Missile = false;
    bool ignorePrevRotation = false;
    bool explodeOnTimer = false;

    void Init(int Atk, BulletMaster BulletType) {
        atk = Atk;
        bulletType = BulletType;
    }
    // PENDING: the contact handling (damage, impact, back to the pool) arrives with the
    // projectile work of this issue.
};

}  // namespace game
