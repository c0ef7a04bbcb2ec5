/*
 * Carries a straight bullet from its hand-out to its end. Showing it restarts the flight count,
 * and each physics step then adds to that count until it runs out and the bullet is recalled. A
 * contact ends the flight earlier, delivering damage and leaving an impact on the way. The damage,
 * side and shooter must be set before the first contact, since they are read there.
 */
#include "game/projectiles/ExplodingProjectile.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/projectiles/HitDelivery.h"
#include "game/projectiles/ProjectileFlight.h"
#include "game/core/Layers.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<ExplodingProjectile>("ExplodingProjectile")
                            .Field("impactPrefab", &ExplodingProjectile::impactPrefab)
                            .Field("explosionPrefab", &ExplodingProjectile::explosionPrefab)
                            .Field("thrust", &ExplodingProjectile::thrust)
                            .Field("particleKillGroup", &ExplodingProjectile::particleKillGroup)
                            .Field("LookRotation", &ExplodingProjectile::LookRotation)
                            .Field("Missile", &ExplodingProjectile::Missile)
                            .Field("projectileSpeed", &ExplodingProjectile::projectileSpeed)
                            .Field("projectileSpeedMultiplier", &ExplodingProjectile::projectileSpeedMultiplier)
                            .Field("ignorePrevRotation", &ExplodingProjectile::ignorePrevRotation)
                            .Field("explodeOnTimer", &ExplodingProjectile::explodeOnTimer)
                            .Field("explosionTimer", &ExplodingProjectile::explosionTimer)
                            .NeedsChild(ExplodingProjectile::kSlug);
}  // namespace

// Fills just the empty references, so it can be called on any path that may come before the first
// frame.
void ExplodingProjectile::TakeParts() {
    if (!thisRigidbody) thisRigidbody = GetComponent<engine::RigidBody>();
    if (!thisCollider) thisCollider = GetComponent<engine::Collider>();
}

void ExplodingProjectile::OnCreate() {
    if (engine::GameObject* slug = gameObject().Find(kSlug)) slugMaterial = slug->GetComponent<engine::Material>();
}

// A pooled bullet is shown again without being created anew, so what the last flight left behind
// is reset here.
void ExplodingProjectile::OnShow() {
    lifetime_.Restart();
    lingering_ = false;
}

void ExplodingProjectile::OnStep() {
    // Without this a missile that struck would go on counting its flight and could be recalled as
    // well.
    if (lingering_) return;
    // The body, taken once (the collider is taken where it is used: a strike, a recall).
    engine::RigidBody* body = thisRigidbody.get();
    if (!body) {
        TakeParts();
        body = thisRigidbody.get();
    }
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    // The limit is tested before the step is added. At speed 32 with steps of 1/64 s each adds
    // 0.5, so with a Scope of 10 twenty steps are counted and the twenty-first call recalls the
    // bullet. Without a body the speed is 0 and the time limit ends the flight.
    if (lifetime_.Advance(world().time().deltaTime, speed, gameObject().name())) Recall();
}

void ExplodingProjectile::Recall() {
    if (Missile) {
        world().Destroy(&gameObject());
        return;
    }
    // The body may not have been taken yet if the recall comes before the first step or frame.
    TakeParts();
    ReturnToPool(gameObject(), thisRigidbody.get());
}

void ExplodingProjectile::OnFirstFrame() {
    thisRigidbody = GetComponent<engine::RigidBody>();
    if (Missile) missileTarget = world().FindWithTag("Target");
    thisCollider = GetComponent<engine::Collider>();
    previousPosition = transform().position();
}

void ExplodingProjectile::OnContactBegin(const engine::Contact& contact) {
    engine::GameObject* other = contact.other.get();
    // Touching an effect is no strike: the bullet flies on with its damage undelivered.
    if (other && other->CompareTag(kEffectsTag)) return;
    TakeParts();
    if (other) DeliverHit(*other, atk, bulletType, shooter.get());
    LeaveImpact(impactPrefab.get(), contact, ignorePrevRotation);
    // Comes after the damage and the impact, which still need the bullet's values and the contact.
    // A contact whose object is gone skips the damage but still ends the flight.
    EndFlight({this, thisRigidbody.get(), thisCollider.get(), particleKillGroup.get(), Missile, explodeOnTimer});
    if (Missile) lingering_ = true;
}

}  // namespace game
