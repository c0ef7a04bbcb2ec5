// The level manager's pools: keys by name, oldest first, a miss makes a copy, the shared
// bullet template of the three light guns, the return timers and the sweep at transitions
// (coins, pickup effects and projectiles in flight).
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/level/MapManager.h"
#include "game/level/PoolReturnTimer.h"
#include "unit/level/MainSceneFixture.h"

namespace {

using game::GunBulletImpactType;
using game::GunFireFxType;
using game::GunType;
using game::MapManager;

class Pools : public testing_support::MainSceneFixture {
protected:
    MapManager& map() { return *MapManager::instance; }
    // A shooter takes a bullet and names it as the game does.
    engine::GameObject* Shoot(GunType type, const char* name) {
        engine::GameObject* b = map().GetBullet(type, {0, 1, 0}, {0, 0, 0});
        b->SetName(name);
        return b;
    }
};

TEST_F(Pools, AMissMakesACopyAndReturnedObjectsComeBackOldestFirst) {
    engine::GameObject* a = Shoot(GunType::AssaultRifleDefault, "AssaultRifleDefault");
    engine::GameObject* b = Shoot(GunType::AssaultRifleDefault, "AssaultRifleDefault");
    ASSERT_NE(a, b) << "an empty pool makes a new copy each time";
    EXPECT_EQ(a->parent(), map().bulletParent.get());
    map().PutBullet(*a);
    map().PutBullet(*b);
    EXPECT_FALSE(a->activeSelf()) << "a Put deactivates";
    EXPECT_EQ(a->parent(), map().bulletParent.get()) << "and keeps the parent";
    EXPECT_EQ(map().bulletPool.Count("AssaultRifleDefault"), 2u);

    engine::GameObject* again = map().GetBullet(GunType::AssaultRifleDefault, {3, 1, 4}, {0, 90, 0});
    EXPECT_EQ(again, a) << "oldest first";
    EXPECT_TRUE(again->activeSelf());
    EXPECT_NEAR(glm::distance(again->transform().position(), glm::vec3(3, 1, 4)), 0.0f, 1e-5f);
    EXPECT_NEAR(again->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(map().GetBullet(GunType::AssaultRifleDefault, {}, {}), b);
    EXPECT_NE(map().GetBullet(GunType::AssaultRifleDefault, {}, {}), b) << "a list that exists but is empty misses";
}

TEST_F(Pools, TheThreeLightGunsShareTheirBulletsUnderOneName) {
    // Pistol and sub-machine-gun bullets are named "AssaultRifleDefault" by their shooters, and
    // are found again under that name by all three guns.
    engine::GameObject* pistol = Shoot(GunType::PistolDefault, "AssaultRifleDefault");
    EXPECT_EQ(pistol->name(), "AssaultRifleDefault");
    engine::GameObject* smg = Shoot(GunType::SMGDefault, "AssaultRifleDefault");
    map().PutBullet(*pistol);
    map().PutBullet(*smg);
    EXPECT_EQ(map().GetBullet(GunType::PistolDefault, {}, {}), pistol) << "a pistol shot reuses its own bullets";
    EXPECT_EQ(map().GetBullet(GunType::AssaultRifleDefault, {}, {}), smg);
    engine::GameObject* fresh = map().GetBullet(GunType::SMGDefault, {}, {});
    EXPECT_EQ(fresh->name(), "AssaultRiflebulletFire") << "a typed Get leaves a new copy's name to the caller";
    EXPECT_EQ(map().bulletPool.Count("PistolDefault"), 0u);
}

TEST_F(Pools, AnObjectPutUnderAForeignNameIsNotFoundByThePoolKey) {
    engine::GameObject* b = Shoot(GunType::SniperRifleDefault, "Stray");
    map().PutBullet(*b);
    EXPECT_TRUE(map().bulletPool.HasList("Stray"));
    EXPECT_NE(map().GetBullet(GunType::SniperRifleDefault, {}, {}), b);
}

TEST_F(Pools, FlashesAndImpactsReturnByTimerAfterEveryHandOut) {
    engine::GameObject* flash = map().GetBulletFire(GunFireFxType::SniperRiflebulletFireFx, {0, 1, 0}, {});
    flash->SetName("SniperRiflebulletFireFx");
    engine::GameObject* impact =
        map().GetBulletImpact(GunBulletImpactType::GrenadeImpact, {0, 0, 2}, glm::quat(1, 0, 0, 0));
    impact->SetName("GrenadeImpact");
    auto* flashTimer = flash->GetComponent<game::FxReturn>();
    auto* impactTimer = impact->GetComponent<game::ImpactReturn>();
    ASSERT_TRUE(flashTimer && impactTimer);
    EXPECT_TRUE(flashTimer->isNeed);
    EXPECT_TRUE(impactTimer->isNeed);

    Frames(static_cast<int>(flashTimer->deathtimer * 60) + 2);
    EXPECT_FALSE(flash->activeSelf()) << "the flash went back to its pool";
    EXPECT_FALSE(flashTimer->isNeed);
    EXPECT_FLOAT_EQ(flashTimer->timer, 0.0f);
    EXPECT_EQ(map().bulletFirePool.Count("SniperRiflebulletFireFx"), 1u);

    // A second hand-out of the same object arms it again.
    EXPECT_EQ(map().GetBulletFire(GunFireFxType::SniperRiflebulletFireFx, {}, {}), flash);
    EXPECT_TRUE(flashTimer->isNeed);
    Frames(static_cast<int>(impactTimer->deathtimer * 60) + 2);
    EXPECT_FALSE(impact->activeSelf());
    EXPECT_EQ(map().bulletImpactPool.Count("GrenadeImpact"), 1u);
}

TEST_F(Pools, ArmedFlashesAndImpactsWhoseParticlesAreSpentCostTheFrameNoCall) {
    // A crowd's fight keeps thousands out at once: once their particles are spent, they wait
    // for their timers without a call of their own.
    constexpr int kEach = 100;
    for (int i = 0; i < kEach; ++i) {
        map().GetBulletFire(GunFireFxType::SniperRiflebulletFireFx, {0, 1, 0}, {})->SetName("SniperRiflebulletFireFx");
        map().GetBulletImpact(GunBulletImpactType::AssaultRifleBulletImpact, {0, 0, 2}, glm::quat(1, 0, 0, 0))
            ->SetName("AssaultRifleBulletImpact");
    }
    auto framesCalls = [&] {  // six frames hold five physics steps, wherever they start
        const uint64_t before = world->hookCalls();
        Frames(6);
        return world->hookCalls() - before;
    };
    Frames(50);  // the flashes' and impacts' particles are spent; their timers run to 1 s and 1.5 s
    ASSERT_EQ(map().bulletFirePool.Count("SniperRiflebulletFireFx"), 0u) << "all still out";
    const uint64_t withEffectsOut = framesCalls();
    Frames(60);
    ASSERT_EQ(map().bulletFirePool.Count("SniperRiflebulletFireFx"), static_cast<size_t>(kEach));
    ASSERT_EQ(map().bulletImpactPool.Count("AssaultRifleBulletImpact"), static_cast<size_t>(kEach)) << "all back";
    EXPECT_EQ(withEffectsOut, framesCalls()) << "six frames with " << 2 * kEach << " armed effects out, and without";
}

TEST_F(Pools, PickupEffectsPlayAndTheSweepBringsBackOnlyActiveCoinsAndEffects) {
    engine::GameObject* fx = map().GetFx("Fx", {1, 1, 1}, {});
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), "Fx");
    EXPECT_EQ(fx->parent(), map().propParent.get());
    auto* particles = fx->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->isPlaying());
    engine::GameObject* coin = map().GetProp("money", {0, 0.5f, 8}, {});
    engine::GameObject* pooledCoin = map().GetProp("money", {0, 0.5f, 9}, {});
    map().PutProp(*pooledCoin);
    engine::GameObject& other = world->CreateObject("Other", map().propParent.get());
    // Projectiles in flight go back too; a pooled one is not filed twice, and flashes are left
    // to their timers.
    engine::GameObject* bullet = Shoot(GunType::SniperRifleDefault, "SniperRifleDefault");
    bullet->GetComponent<engine::RigidBody>()->SetVelocity({0, 0, 40});
    engine::GameObject* grenade = Shoot(GunType::GrenadeDefault, "GrenadeDefault");
    engine::GameObject* pooledBullet = Shoot(GunType::SniperRifleDefault, "SniperRifleDefault");
    map().PutBullet(*pooledBullet);
    engine::GameObject* flash = map().GetBulletFire(GunFireFxType::SniperRiflebulletFireFx, {0, 1, 0}, {});
    flash->SetName("SniperRiflebulletFireFx");

    map().RecyclingProp();
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(other.activeSelf()) << "other names are left alone";
    EXPECT_EQ(map().fxPool.Count("Fx"), 1u);
    EXPECT_EQ(map().moneyPool.Count("money"), 2u) << "the already pooled coin is not filed twice";
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(bullet->GetComponent<engine::RigidBody>()->velocity(), glm::vec3(0)) << "stopped";
    EXPECT_FALSE(grenade->activeSelf());
    EXPECT_EQ(map().bulletPool.Count("SniperRifleDefault"), 2u);
    EXPECT_EQ(map().bulletPool.Count("GrenadeDefault"), 1u);
    EXPECT_TRUE(flash->activeSelf());
}

}  // namespace
