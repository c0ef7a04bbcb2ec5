#pragma once
// A straight bullet (pistol, assault rifle, sub-machine gun, sniper rifle, hunting-rifle
// pellets, mini gun): on contact it damages the one body it hit, leaves a pooled impact at the
// contact point and goes back to its pool. Flight itself is left to the physics; a bullet that
// strikes nothing goes back to its pool once past its gun's range or after 3 s.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/BulletLifetime.h"

namespace engine {
class RigidBody;
class Collider;
class Material;
}  // namespace engine

namespace game {

class ExplodingProjectile : public Bullet {
public:
    static constexpr const char* kSlug = "Sphere_Slug";  // its child: the slug, with its Material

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
    // The slug's colour says whose bullet it is (BulletLook); found once, when made.
    engine::ComponentRef<engine::Material> slugMaterial;

    void Init(int Atk, BulletMaster BulletType) {
        atk = Atk;
        bulletType = BulletType;
    }
    // Off its flight without a strike: a missile is destroyed, any other bullet stopped and
    // pooled.
    void Recall();

    const BulletLifetime& lifetime() const { return lifetime_; }

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnFirstFrame() override;
    void OnStep() override;
    void OnContactBegin(const engine::Contact& contact) override;

private:
    void TakeParts();

    // Counted from the hand-out, not from Init: the enemies arm their bullets without it.
    BulletLifetime lifetime_;
    bool lingering_ = false;  // a missile that struck, waiting to be destroyed
};

}  // namespace game
