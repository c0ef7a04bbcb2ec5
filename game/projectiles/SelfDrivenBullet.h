#pragma once
// The simple self-driven bullets: armed with a direction and a speed, they hold that velocity
// every frame until their first contact, then stop and go back to the bullet pool. One design
// under four names; the shooters arm ExplodingProjectile and ExplodingProjectileExplosion2
// instead, so a template carrying one of these alone only stops and returns at its first
// contact. A template should not carry one of these next to ExplodingProjectile: whichever
// hears the contact first pools the bullet and the other hears nothing more of it.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/projectiles/Bullet.h"

namespace engine {
class RigidBody;
}

namespace game {

class SelfDrivenBullet : public Bullet {
public:
    engine::ComponentRef<engine::RigidBody> body;  // editor; its own body when unset
    engine::ObjectRef fx_prefab;                   // editor, not acted on
    bool noCollision = false;                      // flying under its own drive

    void Init(const glm::vec3& Forward, int Atk, BulletMaster BulletType, float Speed);
    // A projectile's look comes from its template.
    void SetColor(BulletMaster) {}
    // The velocity step of every frame, callable alone.
    void BulletMove();

protected:
    void OnFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;

private:
    engine::RigidBody* Body();
};

class AssaultRifleBullet : public SelfDrivenBullet {};
class SniperRiflebullet : public SelfDrivenBullet {};
class HuntingRiflebullet : public SelfDrivenBullet {};
class Grenade : public SelfDrivenBullet {};

}  // namespace game
