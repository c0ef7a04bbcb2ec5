/*
 * Recolours a bullet's slug and trail from one of two fixed palettes, chosen by the side that
 * fires it. Both parts are optional: a projectile without a slug material still has its trail
 * painted.
 */
#include "game/projectiles/BulletLook.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "game/projectiles/ExplodingProjectile.h"

namespace game {

namespace {
struct SideLook {
    glm::vec4 slug, trailStart, trailEnd;
};
// The trail's end colour has alpha 0, so its particles fade out as they shift towards it.
constexpr SideLook kPlayerLook{{1.0f, 0.824f, 0.235f, 1.0f}, {1.0f, 0.86f, 0.35f, 1.0f}, {1.0f, 0.45f, 0.08f, 0.0f}};
constexpr SideLook kEnemyLook{{1.0f, 0.235f, 0.47f, 1.0f}, {1.0f, 0.22f, 0.45f, 1.0f}, {0.85f, 0.05f, 0.25f, 0.0f}};
}  // namespace

void PaintBulletForSide(engine::GameObject& bullet, BulletMaster side) {
    // Any side other than Enemy gets the player's colours.
    const SideLook& look = side == BulletMaster::Enemy ? kEnemyLook : kPlayerLook;
    if (const auto* projectile = bullet.GetComponent<ExplodingProjectile>())
        if (engine::Material* material = projectile->slugMaterial.get()) material->color = look.slug;
    if (auto* trail = bullet.GetComponentInChildren<engine::ParticleSystem>(true)) {
        trail->startColor = look.trailStart;
        trail->endColor = look.trailEnd;
    }
}

}  // namespace game
