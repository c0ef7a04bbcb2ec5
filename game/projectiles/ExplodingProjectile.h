#pragma once
// A straight bullet (pistol, assault rifle, sub-machine gun, sniper rifle, hunting-rifle
// pellets, mini gun): on contact it damages the one body it hit, leaves a pooled impact at the
// contact point and goes back to its pool. Flight itself is left to the physics.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/projectiles/Bullet.h"

namespace engine {
class RigidBody;
class Collider;
}  // namespace engine

namespace game {

class ExplodingProjectile : public Bullet {
public:
    engine::ObjectRef impactPrefab;  // its name is a GunBulletImpactType member name
    engine::ObjectRef particleKillGroup;
    bool Missile = false;
    bool ignorePrevRotation = false;
    bool explodeOnTimer = false;

    // Editor values the bullet carries but does not act on.
    engine::ObjectRef explosionPrefab;
    float thrust = 0;
    bool LookRotation = false;
    float projectileSpeed = 0;
    float projectileSpeedMultiplier = 0;
    float explosionTimer = 0;

    // Taken before the first frame (and on the first contact if that comes sooner: a bullet
    // fired during a frame's steps can strike before its first frame).
    engine::ComponentRef<engine::RigidBody> thisRigidbody;
    engine::ComponentRef<engine::Collider> thisCollider;
    engine::ObjectRef missileTarget;  // missile mode: the object tagged "Target", if any
    float timer = 0;
    glm::vec3 previousPosition{0};

    void Init(int Atk, BulletMaster BulletType) {
        atk = Atk;
        bulletType = BulletType;
    }

protected:
    void OnFirstFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;

private:
    void TakeParts();
};

}  // namespace game
