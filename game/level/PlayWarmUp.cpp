// The warm-up at each mini level's build: what play will show is made ready in the frame that
// builds the level, so that the frames of play take nothing from the heap.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/World.h"
#include "engine/effects/EffectRecycler.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyDemo.h"
#include "game/enemies/NoiseZone.h"
#include "game/level/LiftStandIn.h"
#include "game/level/MapManager.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// How many of each pooled kind the pools hold before play: about one and a half times the most
// that were out at once in a 100,000-frame autoplayed run (a sustained fire keeps its impacts
// out for their 1.5 s, the pickup effects of a mini level stay out until its teardown). More
// than these at once still works: a Get then copies the template, as without a warm-up.
// By GunType; the pistol and the sub-machine gun fire the assault rifle's pooled bullets.
constexpr std::array<size_t, 8> kBulletsByGun = {0, 16, 0, 4, 16, 4, 20, 8};
constexpr std::array<size_t, 4> kFlashesByKind = {48, 8, 8, 32};                  // by GunFireFxType
constexpr std::array<size_t, 5> kImpactsByKind = {64, 8, 32, 8, 40};              // by GunBulletImpactType
constexpr size_t kCoins = 32;
constexpr size_t kPickupEffects = 48;
// A grenade's explosion is a part of the grenade, copied at its blast: two copies for each
// pooled grenade, as one is thrown again while its last explosion still plays.
constexpr size_t kExplosionsPerGrenade = 3;

engine::GameObject* CopyUnder(const engine::TemplateRef& source, engine::GameObject* parent) {
    if (!source || !parent) return nullptr;
    return engine::World::Current().Instantiate(*source.get(), parent);
}

// The copies of an effect that the recycler hands out: one per holder of its template in the
// mini level (each enemy's alert mark and death effect, each noise source's effect).
void CountTemplate(std::vector<std::pair<const engine::GameObject*, size_t>>& counts, const engine::TemplateRef& fx) {
    const engine::GameObject* source = fx.get();
    if (!source) return;
    for (auto& [known, count] : counts)
        if (known == source) {
            ++count;
            return;
        }
    counts.emplace_back(source, 1);
}

void WarmUpEffects(engine::World& world, engine::GameObject& level) {
    std::vector<std::pair<const engine::GameObject*, size_t>> counts;
    std::vector<EnemyDemo*> enemies;
    level.GetComponentsInChildren(enemies, true);
    for (const EnemyDemo* e : enemies) {
        CountTemplate(counts, e->exclama_prefab);
        CountTemplate(counts, e->death_fx_prefab);
    }
    std::vector<NoiseSource*> noises;
    level.GetComponentsInChildren(noises, true);
    for (const NoiseSource* n : noises) CountTemplate(counts, n->noise_fx);
    engine::EffectRecycler& recycler = engine::EffectRecycler::Of(world);
    for (const auto& [source, count] : counts) recycler.WarmUp(*source, nullptr, count);
}

// A new pooled projectile, with the explosions a grenade copies at its blasts.
engine::GameObject* CopyProjectile(const engine::TemplateRef& source, engine::GameObject* parent) {
    engine::GameObject* copy = CopyUnder(source, parent);
    if (!copy) return nullptr;
    // Each shot renames its bullet after the gun that fired it.
    copy->ReserveName(kGunNameRoom);
    if (auto* grenade = copy->GetComponent<ExplodingProjectileExplosion2>())
        if (const engine::GameObject* explosion = grenade->impactPrefab.get())
            engine::EffectRecycler::Of(*copy->world()).WarmUp(*explosion, parent, kExplosionsPerGrenade);
    return copy;
}

}  // namespace

void MapManager::WarmUpForPlay(engine::GameObject& level) {
    engine::World& world = *gameObject().world();
    if (engine::AnimationSystem* animation = world.animation()) {
        // Once, the whole scene: the screens' and the character's animators first show in play.
        if (!sceneAnimatorsPrepared_) {
            for (size_t i = 0; i < world.rootCount(); ++i) animation->PrepareAnimators(*world.root(i));
            sceneAnimatorsPrepared_ = true;
        }
        // Each mini level: what it shows later (the end lift's arrow, the enemies' aim tags).
        animation->PrepareAnimators(level);
    }
    lift_stand_in::Prepare(level);
    WarmUpEffects(world, level);

    // The pools' fresh copies, made once: a Get that finds its list empty hands one out
    // instead of copying the template in play.
    engine::GameObject* bullets = bulletParent.get();
    for (size_t gun = 0; gun < kBulletsByGun.size(); ++gun) {
        const auto type = static_cast<GunType>(gun);
        // Pistol and sub-machine-gun bullets share the assault rifle's key and template.
        if (BulletPoolKey(type) != GunTypeName(type)) continue;
        bulletPool.WarmUp(GunTypeName(type), kBulletsByGun[gun], [&] { return CopyProjectile(BulletTemplate(type), bullets); });
    }
    for (size_t kind = 0; kind < kFlashesByKind.size(); ++kind) {
        const auto type = static_cast<GunFireFxType>(kind);
        bulletFirePool.WarmUp(GunFireFxTypeName(type), kFlashesByKind[kind],
                              [&] { return CopyUnder(BulletFireTemplate(type), bullets); });
    }
    for (size_t kind = 0; kind < kImpactsByKind.size() && kind < bulletImpact.size(); ++kind) {
        const auto type = static_cast<GunBulletImpactType>(kind);
        bulletImpactPool.WarmUp(GunBulletImpactTypeName(type), kImpactsByKind[kind],
                                [&] { return CopyUnder(bulletImpact[kind], bullets); });
    }
    moneyPool.WarmUp("money", kCoins, [&] { return CopyUnder(moneyModel, propParent.get()); });
    fxPool.WarmUp("Fx", kPickupEffects, [&] { return CopyUnder(propFxModel, propParent.get()); });
    if (UIManager* ui = UIManager::instance) ui->PrepareForMiniLevel(GameManager::GetInstance().EnemyList.size());
}

}  // namespace game
