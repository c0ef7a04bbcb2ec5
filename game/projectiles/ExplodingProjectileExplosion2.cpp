#include "game/projectiles/ExplodingProjectileExplosion2.h"

#include <glm/gtx/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/EffectRecycler.h"
#include "engine/physics/Collider.h"
#include "game/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/projectiles/GrenadeStrike.h"
#include "game/projectiles/BulletLifetime.h"
#include "game/projectiles/HitDelivery.h"
#include "game/projectiles/ProjectileFlight.h"
#include "game/ui/OptionsShake.h"

namespace game {

namespace {
const bool registered =
    engine::RegisterComponent<ExplodingProjectileExplosion2>("ExplodingProjectileExplosion2")
        .Field("impactPrefab", &ExplodingProjectileExplosion2::impactPrefab)
        .Field("explosionPrefab", &ExplodingProjectileExplosion2::explosionPrefab)
        .Field("thrust", &ExplodingProjectileExplosion2::thrust)
        .Field("particleKillGroup", &ExplodingProjectileExplosion2::particleKillGroup)
        .Field("boomScope", &ExplodingProjectileExplosion2::boomScope)
        .Field("LookRotation", &ExplodingProjectileExplosion2::LookRotation)
        .Field("Missile", &ExplodingProjectileExplosion2::Missile)
        .Field("projectileSpeed", &ExplodingProjectileExplosion2::projectileSpeed)
        .Field("projectileSpeedMultiplier", &ExplodingProjectileExplosion2::projectileSpeedMultiplier)
        .Field("explodeOnTimer", &ExplodingProjectileExplosion2::explodeOnTimer)
        .Field("explosionTimer", &ExplodingProjectileExplosion2::explosionTimer)
        .NeedsOnField("boomScope",
                      engine::Needs().FirstLayerStates({ExplodingProjectileExplosion2::kRingState}));

// The push goes along the ground; a victim straight above or below the blast is not pushed
// (there is no horizontal direction to push it in): zero then.
glm::vec3 PushFrom(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 away = to - from;
    away.y = 0;
    const float length = glm::length(away);
    if (!(length > 1e-6f)) return glm::vec3(0);
    return ExplodingProjectileExplosion2::kBlastPush * (away / length);
}

bool InBlast(const glm::vec3& centre, const glm::vec3& victim) {
    return glm::distance(centre, victim) < ExplodingProjectileExplosion2::kBlastRadius;
}
}  // namespace

void ExplodingProjectileExplosion2::Init(int Atk, BulletMaster BulletType) {
    atk = Atk;
    bulletType = BulletType;
    collisionNum = 0;
    steppedSinceInit_ = false;
    ringDue_ = true;
    if (engine::GameObject* scope = boomScope.get()) {
        HideRing();  // until it is laid where this flight ends; the state chosen now plays then
        if (auto* anim = scope->GetComponent<engine::Animator>()) {
            anim->Play(kRingState, 0, 0.0f);
            anim->SetSpeed(0.8f);
        }
    }
}

void ExplodingProjectileExplosion2::OnShow() { flightSeconds_ = 0; }

void ExplodingProjectileExplosion2::OnStep() {
    steppedSinceInit_ = true;
    // One that never lands (lobbed off the level's edge) would fall for ever: after the same
    // 3 s a stray bullet gets, it goes back to the pool without a blast.
    flightSeconds_ += world().time().deltaTime;
    if (flightSeconds_ < BulletLifetime::kMaxSeconds) return;
    HideRing();
    RecallProjectile(gameObject());
}

void ExplodingProjectileExplosion2::OnLateFrame() {
    engine::GameObject* scope = boomScope.get();
    if (!scope) return;
    if (ringDue_ && steppedSinceInit_) PlaceRing(*scope);
    if (!ringPlaced_) return;
    // A child of the grenade, which turns as it flies: kept flat where it was laid.
    scope->transform().SetPosition(ringPoint_);
    scope->transform().SetRotation(glm::quat(1, 0, 0, 0));
}

void ExplodingProjectileExplosion2::PlaceRing(engine::GameObject& scope) {
    ringDue_ = false;
    const engine::PhysicsWorld* physics = world().physics();
    TakeParts();
    const engine::RigidBody* body = thisRigidbody.get();
    if (!physics || !body) return;
    GrenadeStrikeQuery query;
    query.position = transform().position();
    query.velocity = body->velocity();
    query.gravity = body->useGravity() ? physics->gravity() : glm::vec3(0);
    // What stops it, less the characters: they move before it lands.
    query.solidMask = engine::LayerCollisionMask(gameObject().layer()) &
                      ~(engine::LayerBit(game::Layer::Player) | engine::LayerBit(game::Layer::Enemy));
    query.self = &gameObject();
    glm::vec3 floor;
    if (!PredictGrenadeStrike(*physics, query, floor)) {
        HideRing();  // it flies out of the level: there is nowhere to warn of
        return;
    }
    ringPoint_ = floor + glm::vec3(0, kRingLift, 0);
    ringPlaced_ = true;
    scope.SetActive(true);
}

void ExplodingProjectileExplosion2::HideRing() {
    ringPlaced_ = false;
    if (engine::GameObject* scope = boomScope.get()) scope->SetActive(false);
}

void ExplodingProjectileExplosion2::TakeParts() {
    if (!thisRigidbody) thisRigidbody = GetComponent<engine::RigidBody>();
    if (!thisCollider) thisCollider = GetComponent<engine::Collider>();
}

void ExplodingProjectileExplosion2::OnFirstFrame() {
    thisRigidbody = GetComponent<engine::RigidBody>();
    if (Missile) missileTarget = world().FindWithTag("Target");
    thisCollider = GetComponent<engine::Collider>();
}

void ExplodingProjectileExplosion2::OnFrame() {
    if (!LookRotation) return;
    engine::RigidBody* body = thisRigidbody.get();
    if (!body) return;
    const glm::vec3 v = body->velocity();
    const float speed = glm::length(v);
    if (!(speed > 1e-4f)) return;  // at rest it keeps its heading
    const glm::vec3 dir = v / speed;
    // Straight up or down the usual up axis gives no heading; the world's forward stands in.
    const glm::vec3 up = std::abs(dir.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    transform().SetRotation(glm::quatLookAtLH(dir, up));
}

void ExplodingProjectileExplosion2::Blast(const glm::vec3& centre) {
    GameManager& game = GameManager::GetInstance();
    if (bulletType == BulletMaster::Player) {
        // By index and including dead enemies, in list order.
        for (size_t i = 0; i < game.EnemyList.size(); ++i) {
            engine::GameObject* enemy = game.EnemyList[i].get();
            if (!enemy) continue;
            const glm::vec3 at = enemy->transform().position();
            if (!InBlast(centre, at)) continue;
            DeliverHit(*enemy, atk, bulletType);
            // The enemy takes the push itself: only the living move, and never off their floor.
            const glm::vec3 push = PushFrom(centre, at);
            if (auto* victim = enemy->GetComponent<Enemy>(); victim && push != glm::vec3(0)) victim->Shove(push);
        }
    } else if (engine::GameObject* player = game.Player.get()) {
        const glm::vec3 at = player->transform().position();
        if (!InBlast(centre, at)) return;
        DeliverHit(*player, atk, bulletType, shooter.get());
        const glm::vec3 push = PushFrom(centre, at);
        if (auto* controller = player->GetComponent<MoveController>())
            if (engine::RigidBody* body = controller->body(); body && push != glm::vec3(0)) body->AddForce(push);
    }
}

void ExplodingProjectileExplosion2::OnContactBegin(const engine::Contact& contact) {
    engine::GameObject* other = contact.other.get();
    if (other && other->CompareTag(kEffectsTag)) return;
    TakeParts();
    engine::RigidBody* body = thisRigidbody.get();
    if (other && (other->layer() == game::Layer::Ground || other->layer() == game::Layer::Slope)) {
        flyTime /= 2.0f;
        if (body) body->SetVelocity({flyTime.x, body->velocity().y, flyTime.z});
        ++collisionNum;
    }
    Blast(transform().position());
    ShakeFeedback::Explosion(transform().position());
    if (engine::GameObject* explosion = impactPrefab.get())
        engine::EffectRecycler::Of(world()).Spawn(*explosion, MapManager::GetInstance().bulletParent.get(),
                                                  contact.point, glm::quat(1, 0, 0, 0));
    SoundManager::GetInstance().PlaySound(SoundType::GrenadeBoom, 1.0f);
    EndFlight({this, body, thisCollider.get(), particleKillGroup.get(), Missile, explodeOnTimer});
    // A grenade that flies on lands elsewhere now; one that stopped warns of nothing more.
    if (explodeOnTimer && !Missile) ringDue_ = true;
    else HideRing();
}

}  // namespace game
