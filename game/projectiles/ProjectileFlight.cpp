/*
 * Leaves the impact where a projectile struck and takes projectiles out of flight. LeaveImpact
 * finds the impact kind from the template's name, then asks MapManager for an impact turned by
 * FacingNormal. EndFlight and RecallProjectile send non-missile projectiles through ReturnToPool,
 * which stops the body before MapManager takes the object; missiles are destroyed instead, after a
 * delay in EndFlight and without one in RecallProjectile.
 */
#include "game/projectiles/ProjectileFlight.h"

#include <cstdio>
#include <string>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/level/MapManager.h"
#include "game/projectiles/ExplodingProjectile.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"

namespace game {

namespace {

// Name lookup searches this list alone: a kind missing here is treated by LeaveImpact as no impact
// kind.
constexpr GunBulletImpactType kImpactTypes[] = {
    GunBulletImpactType::AssaultRifleBulletImpact, GunBulletImpactType::SniperRiflebulletImpact,
    GunBulletImpactType::HuntingRiflebulletImpact, GunBulletImpactType::GrenadeImpact,
    GunBulletImpactType::MiniGunBulletImpact,
};

// Parameters are taken by value because the coroutine outlives the call. The target is fetched
// again after the wait, so one that is already gone is skipped.
engine::Sequence DestroyLater(engine::ObjectRef target, float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (engine::GameObject* o = target.get()) o->world()->Destroy(o);
}

}  // namespace

std::optional<GunBulletImpactType> GunBulletImpactTypeFromName(std::string_view name) {
    for (GunBulletImpactType t : kImpactTypes)
        if (GunBulletImpactTypeName(t) == name) return t;
    return std::nullopt;
}

glm::quat FacingNormal(const glm::vec3& normal) {
    const float length = glm::length(normal);
    // Written as a negated comparison so that a NaN length also ends in the identity rotation.
    if (!(length > 1e-6f)) return glm::quat(1, 0, 0, 0);
    // glm::rotation needs unit vectors, hence the division: a normal of (0, 5, 0) becomes (0, 1,
    // 0) and gives a quarter turn about the negative X axis.
    return glm::rotation(glm::vec3(0, 0, 1), normal / length);
}

engine::GameObject* LeaveImpact(const engine::GameObject* impactPrefab, const engine::Contact& contact,
                                bool unrotated) {
    if (!impactPrefab) return nullptr;
    const std::optional<GunBulletImpactType> type = GunBulletImpactTypeFromName(impactPrefab->name());
    if (!type) {
        // One flag serves all templates, so after the first bad name later ones are dropped
        // silently.
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "projectile: impact template \"%s\" is not named after an impact kind\n",
                         impactPrefab->name().c_str());
        told = true;
        return nullptr;
    }
    MapManager& map = MapManager::GetInstance();
    const glm::quat rotation = unrotated ? glm::quat(1, 0, 0, 0) : FacingNormal(contact.normal);
    engine::GameObject* impact = map.GetBulletImpact(*type, contact.point, rotation);
    if (!impact) return nullptr;
    // Pooled impacts already carry the name; comparing first keeps a hit free of string copies.
    if (impact->name() != impactPrefab->name()) impact->SetName(impactPrefab->name());
    impact->SetParent(map.bulletParent.get(), true);
    return impact;
}

void EndFlight(const FlightEnd& end) {
    engine::GameObject& object = end.projectile->gameObject();
    // Tested before explodeOnTimer, so a missile with both flags set still stops and is destroyed.
    if (end.Missile) {
        if (end.collider) end.collider->SetEnabled(false);
        if (end.particleKillGroup) end.particleKillGroup->SetActive(false);
        if (end.body) end.body->SetVelocity(glm::vec3(0));
        end.projectile->StartSequence(DestroyLater(engine::ObjectRef(object), kMissileLingerSeconds));
        return;
    }
    if (end.explodeOnTimer) return;
    ReturnToPool(object, end.body);
}

void ReturnToPool(engine::GameObject& projectile, engine::RigidBody* body) {
    if (body) {
        body->SetVelocity(glm::vec3(0));
        body->SetAngularVelocity(glm::vec3(0));
    }
    MapManager::GetInstance().PutBullet(projectile);
}

bool RecallProjectile(engine::GameObject& object) {
    // This kind has its own Recall, so it must be caught before the general path below.
    if (auto* bullet = object.GetComponent<ExplodingProjectile>()) {
        bullet->Recall();
        return true;
    }
    if (!object.GetComponent<Bullet>()) return false;
    const auto* grenade = object.GetComponent<ExplodingProjectileExplosion2>();
    if (grenade && grenade->Missile) object.world()->Destroy(&object);
    else ReturnToPool(object, object.GetComponent<engine::RigidBody>());
    return true;
}

}  // namespace game
