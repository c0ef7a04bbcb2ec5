#pragma once
// What both projectile kinds share around a contact: the impact left where a bullet struck,
// and how a flight ends once the projectile has acted.
#include <optional>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Contact.h"
#include "game/core/GunTypes.h"

namespace engine {
class Component;
class GameObject;
class RigidBody;
class Collider;
}  // namespace engine

namespace game {

// The impact kind an impact template stands for: its name is the member's name.
std::optional<GunBulletImpactType> GunBulletImpactTypeFromName(std::string_view name);

// The rotation that turns the forward axis (0, 0, 1) onto `normal`; none for a zero normal.
glm::quat FacingNormal(const glm::vec3& normal);

// A pooled impact of the kind `impactPrefab` names, at the contact point, facing the surface
// (or unrotated), named after the template and under the pools' bullet parent. Nothing when
// the template is missing or its name is no impact kind (a setup fault, reported once).
engine::GameObject* LeaveImpact(const engine::GameObject* impactPrefab, const engine::Contact& contact,
                                bool unrotated);

struct FlightEnd {
    engine::Component* projectile;
    engine::RigidBody* body;
    engine::Collider* collider;
    engine::GameObject* particleKillGroup;
    bool Missile;
    bool explodeOnTimer;
};
// Missile: collider off, trail hidden, stopped, destroyed 5 s later (never pooled). With
// explodeOnTimer the projectile flies on and can act again. Otherwise stopped and put back
// into the bullet pool under its name.
void EndFlight(const FlightEnd& end);

// Stopped (velocity and spin) and put back into the bullet pool under its name.
void ReturnToPool(engine::GameObject& projectile, engine::RigidBody* body);

// Takes a projectile off its flight without a strike (swept at a transition): a missile is
// destroyed (it never goes back to the pool), any other projectile returns to the pool. False,
// and nothing done, when `object` carries no projectile.
bool RecallProjectile(engine::GameObject& object);

inline constexpr float kMissileLingerSeconds = 5.0f;

}  // namespace game
