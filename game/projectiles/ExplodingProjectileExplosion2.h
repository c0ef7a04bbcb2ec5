#pragma once
// A grenade (the character's and the enemies'): on contact it explodes, hurting every opponent
// within 5 units and pushing them away, and goes back to its pool. What it touched plays no
// part in the damage: a grenade landing next to an enemy behind cover still hurts it.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/projectiles/Bullet.h"

namespace engine {
class RigidBody;
class Collider;
}  // namespace engine

namespace game {

class ExplodingProjectileExplosion2 : public Bullet {
public:
    // Centres nearer than this take the blast (strictly); the push is along the ground.
    static constexpr float kBlastRadius = 5.0f;
    static constexpr float kBlastPush = 3000.0f;

    engine::ObjectRef impactPrefab;  // the explosion effect, copied at each blast
    engine::ObjectRef particleKillGroup;
    engine::ObjectRef boomScope;     // the landing ring, with its animator
    bool LookRotation = false;
    bool Missile = false;
    bool explodeOnTimer = false;
    int collisionNum = 0;
    glm::vec3 flyTime{0};  // the launch velocity, set by the shooter after Init

    // Editor values the grenade carries but does not act on.
    engine::ObjectRef explosionPrefab;
    float thrust = 0;
    float projectileSpeed = 0;
    float projectileSpeedMultiplier = 0;
    float explosionTimer = 0;

    // Taken before the first frame (or at the first contact, if that comes sooner).
    engine::ComponentRef<engine::RigidBody> thisRigidbody;
    engine::ComponentRef<engine::Collider> thisCollider;
    engine::ObjectRef missileTarget;  // missile mode: the object tagged "Target", if any
    float timer = 0;

    void Init(int Atk, BulletMaster BulletType);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;

private:
    void TakeParts();
    void Blast(const glm::vec3& centre);
};

}  // namespace game
