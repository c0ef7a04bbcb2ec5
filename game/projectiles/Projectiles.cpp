/*
 * Registers the two exploding projectile components with their fields during static
 * initialisation, and arms a grenade for a new flight. Init sets the damage and side, clears the
 * contact count and restarts the ring's animation; it leaves flyTime alone, which the shooter sets
 * afterwards.
 */
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/projectiles/ExplodingProjectile.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"

namespace game {

namespace {
// The strings are independent of the C++ identifiers, so renaming a member does not change its
// registered name. The second registration runs only if the first chain yields true.
const bool registered = engine::RegisterComponent<ExplodingProjectile>("ExplodingProjectile")
                            .Field("impactPrefab", &ExplodingProjectile::impactPrefab)
                            .Field("particleKillGroup", &ExplodingProjectile::particleKillGroup)
                            .Field("Missile", &ExplodingProjectile::Missile)
                            .Field("ignorePrevRotation", &ExplodingProjectile::ignorePrevRotation)
                            .Field("explodeOnTimer", &ExplodingProjectile::explodeOnTimer) &&
                        engine::RegisterComponent<ExplodingProjectileExplosion2>("ExplodingProjectileExplosion2")
                            .Field("impactPrefab", &ExplodingProjectileExplosion2::impactPrefab)
                            .Field("particleKillGroup", &ExplodingProjectileExplosion2::particleKillGroup)
                            .Field("boomScope", &ExplodingProjectileExplosion2::boomScope)
                            .Field("LookRotation", &ExplodingProjectileExplosion2::LookRotation)
                            .Field("Missile", &ExplodingProjectileExplosion2::Missile)
                            .Field("explodeOnTimer", &ExplodingProjectileExplosion2::explodeOnTimer);
}  // namespace

// Pooled grenades are reused, so the count left by the previous flight has to be cleared here. A
// grenade without a ring or animator is still armed.
void ExplodingProjectileExplosion2::Init(int Atk, BulletMaster BulletType) {
    atk = Atk;
    bulletType = BulletType;
    collisionNum = 0;
    if (engine::GameObject* scope = boomScope.get())
        if (auto* anim = scope->GetComponent<engine::Animator>()) {
            // The same text as kRingState; change both together.
            anim->Play("FX_Wepn_Scope_01", 0, 0.0f);
            anim->SetSpeed(0.8f);
        }
}

}  // namespace game
