// Grenades in real physics: the blast reaches every opponent whose centre is nearer than 5,
// dead enemies included, and pushes the living ones, never its own side; floor contacts halve
// the launch velocity's horizontal part; flying on, it explodes at every contact; each blast
// leaves an explosion copy that ends itself and is used again.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/effects/EffectRecycler.h"
#include "game/audio/SoundManager.h"
#include "unit/projectiles/ProjectileRange.h"

namespace projectile_test {
namespace {

using game::HitTarget;

class Grenades : public ProjectileRange {
protected:
    // Dropped straight down onto the floor at (kX, 0, 0): it explodes with its centre there.
    GameObject& Drop(BulletMaster side, int atk = 40) {
        return side == BulletMaster::Player
                   ? Lob(GunType::GrenadeDefault, "GrenadeDefault", Layer::PlayerGrenade, {kX, 1, 0}, {0, -5, 0}, atk,
                         side)
                   : Lob(GunType::EnemyGrenadeDefault, "EnemyGrenadeDefault", Layer::EnemyGrenade, {kX, 1, 0},
                         {0, -5, 0}, atk, side);
    }
    static glm::vec3 Velocity(GameObject& o) { return o.GetComponent<engine::RigidBody>()->velocity(); }
    int BoomsPlayed() { return game::SoundManager::instance->audioSource->oneShotCount(); }
};

TEST_F(Grenades, ACharacterGrenadeHurtsEveryEnemyNearerThanFivePushesTheLivingAndSparesTheCharacter) {
    // A first drop shows where the grenade's centre is when it strikes the floor; the second,
    // identical one (the same grenade back from the pool) strikes there too, so the victims can
    // stand at exact distances from it.
    GameObject& trial = Drop(BulletMaster::Player);
    ASSERT_TRUE(UntilPooled(trial));
    const glm::vec3 c = trial.transform().position();
    ASSERT_NEAR(c.y, 0.2f, 0.05f);
    hits.clear();

    GameObject& near = AddEnemy("Near", c + glm::vec3(4.9f, 0, 0));
    GameObject& dead = AddEnemy("Dead", c - glm::vec3(4.9f, 0, 0));
    GameObject& edge = AddEnemy("Edge", c + glm::vec3(0, 0, 5));
    Frames(1);  // their hit points are set before their first frame
    dead.GetComponent<game::Enemy>()->Hit(1000000);  // killed
    PlacePlayer(c + glm::vec3(1, 0, 1));
    const int boomsBefore = BoomsPlayed();

    GameObject& grenade = Drop(BulletMaster::Player, 40);
    ASSERT_EQ(&grenade, &trial);
    ASSERT_TRUE(UntilPooled(grenade));
    ASSERT_EQ(grenade.transform().position(), c) << "the same strike";
    Frames(3);

    ASSERT_EQ(hits.size(), 2u) << "in list order, dead ones included; the character is never hurt";
    EXPECT_EQ(hits[0].victim, "Near");
    EXPECT_EQ(hits[1].victim, "Dead");
    EXPECT_EQ(hits[0].atk, 40);
    EXPECT_EQ(hits[1].atk, 40);
    // 3000 over one 0.02 s step on a body of mass 1: 60 units per second, away along the floor.
    EXPECT_NEAR(Velocity(near).x, 60, 1);
    EXPECT_NEAR(Velocity(near).y, 0, 1e-3f);
    EXPECT_EQ(Velocity(dead), glm::vec3(0)) << "a corpse stays where it fell: only the living are pushed";
    EXPECT_EQ(Velocity(edge), glm::vec3(0)) << "at 5 nothing happens";
    EXPECT_EQ(BoomsPlayed() - boomsBefore, 1);
    EXPECT_EQ(map().bulletPool.Count("GrenadeDefault"), 1u);
    const std::vector<GameObject*> explosions = Shown("GrenadeExplosion");
    ASSERT_FALSE(explosions.empty());
    EXPECT_NEAR(glm::distance(explosions.back()->transform().position(), glm::vec3(kX, 0, 0)), 0, 0.05f)
        << "at the first contact point";
}

TEST_F(Grenades, AnEnemyGrenadeHurtsOnlyTheCharacterWithinFive) {
    struct Case {
        float distance;
        bool hurt;
    };
    for (const Case c : {Case{4.9f, true}, Case{5.0f, false}}) {
        SCOPED_TRACE(c.distance);
        hits.clear();
        AddEnemy("Thrower", {kX - 1, 0.2f, 0});
        PlacePlayer({kX + c.distance, 0.2f, 0});
        player().GetComponent<engine::RigidBody>()->SetVelocity(glm::vec3(0));
        GameObject& grenade = Drop(BulletMaster::Enemy, 50);
        ASSERT_TRUE(UntilPooled(grenade));
        Frames(3);  // the push acts over the next step
        if (c.hurt) {
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].victim, "Player");
            EXPECT_EQ(hits[0].target, HitTarget::Player);
            EXPECT_EQ(hits[0].atk, 50);
            // 3000 over one step on the character's body, then its drag for two more steps.
            const float push = 3000 * 0.02f / player().GetComponent<engine::RigidBody>()->mass();
            EXPECT_GT(Velocity(player()).x, 0.5f * push) << "pushed away";
        } else {
            EXPECT_TRUE(hits.empty());
            EXPECT_EQ(Velocity(player()), glm::vec3(0));
        }
        game::GameManager::instance->EnemyList.clear();
    }
}

TEST_F(Grenades, FlyingOnItHalvesItsLaunchOnTheFloorAndExplodesAtEveryContact) {
    Box("Wall", {kX + 2.2f, 1.5f, 0}, {0.2f, 3, 2}, Layer::Wall);
    GameObject& g = Lob(GunType::GrenadeDefault, "GrenadeDefault", Layer::PlayerGrenade, {kX, 0.6f, 0}, {4, 0, 0}, 10,
                        BulletMaster::Player);
    auto* grenade = g.GetComponent<game::ExplodingProjectileExplosion2>();
    grenade->explodeOnTimer = true;
    grenade->flyTime = {4, 2.5f, 0};

    ASSERT_TRUE(RunUntil([&] { return grenade->collisionNum > 0; }, 1));
    EXPECT_EQ(grenade->flyTime, glm::vec3(2, 1.25f, 0));
    EXPECT_NEAR(Velocity(g).x, 2, 1e-4f) << "its horizontal speed is the halved launch";
    EXPECT_EQ(Shown("GrenadeExplosion").size(), 1u);
    EXPECT_TRUE(g.activeSelf());

    ASSERT_TRUE(RunUntil([&] { return Shown("GrenadeExplosion").size() == 2; }, 2)) << "the wall sets it off again";
    EXPECT_EQ(grenade->collisionNum, 1) << "a wall is no floor";
    EXPECT_EQ(grenade->flyTime, glm::vec3(2, 1.25f, 0));
    EXPECT_TRUE(g.activeSelf());
    EXPECT_EQ(map().bulletPool.Count("GrenadeDefault"), 0u);

    grenade->Init(10, BulletMaster::Player);
    EXPECT_EQ(grenade->collisionNum, 0) << "a new flight counts afresh";
}

TEST_F(Grenades, OneThatNeverLandsGoesBackToItsPoolAfterThreeSecondsWithoutABlast) {
    // Lobbed beyond the range's floor, with nothing below: it would fall for ever.
    const struct {
        const char* what;
        GunType type;
        const char* name;
        int layer;
        BulletMaster side;
    } cases[] = {
        {"the character's grenade", GunType::GrenadeDefault, "GrenadeDefault", Layer::PlayerGrenade,
         BulletMaster::Player},
        {"an enemy grenade", GunType::EnemyGrenadeDefault, "EnemyGrenadeDefault", Layer::EnemyGrenade,
         BulletMaster::Enemy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int flight = 0; flight < 2; ++flight) {
            SCOPED_TRACE(flight == 0 ? "first flight" : "taken out again");
            const int boomsBefore = BoomsPlayed();
            GameObject& g = Lob(c.type, c.name, c.layer, {kX + 60, 5, 0}, {0, 10, 0}, 10, c.side);
            const size_t pooledBefore = map().bulletPool.Count(c.name);
            EXPECT_FALSE(UntilPooled(g, 2.9f)) << "still flying before 3 s";
            ASSERT_TRUE(UntilPooled(g, 0.2f)) << "back in its pool at 3 s";
            EXPECT_EQ(map().bulletPool.Count(c.name), pooledBefore + 1);
            EXPECT_EQ(Velocity(g), glm::vec3(0)) << "stopped";
            EXPECT_EQ(BoomsPlayed(), boomsBefore) << "no blast in the void";
            EXPECT_TRUE(hits.empty());
            if (auto* ring = g.GetComponent<game::ExplodingProjectileExplosion2>()) EXPECT_FALSE(ring->ringShown());
        }
    }
}

TEST_F(Grenades, InFlightItFacesWhereItGoes) {
    GameObject& g = Lob(GunType::EnemyGrenadeDefault, "EnemyGrenadeDefault", Layer::EnemyGrenade, {kX, 3, 0},
                        {3, 6, 4}, 10, BulletMaster::Enemy);
    ASSERT_TRUE(g.GetComponent<game::ExplodingProjectileExplosion2>()->LookRotation);
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        const glm::vec3 v = Velocity(g);
        EXPECT_GT(glm::dot(g.transform().forward(), glm::normalize(v)), 0.99f) << "frame " << frame;
    }
}

TEST_F(Grenades, AnEnemyGrenadeLaysItsRingFlatWhereItWillGoOffFromItsFirstStepUntilItDoes) {
    // Thrown as the grenadier throws: from its fire point's height, the launch force acting over
    // the first step. On open floor it strikes about 4.3 ahead; a tall wall 3 ahead stops it on
    // its face (the ring at the wall's foot); a crate 4 ahead takes it on its top.
    struct Case {
        const char* name;
        glm::vec3 boxAt, boxSize;
        int layer;
        float floorY;
    };
    for (const Case& c : {Case{"open floor", {}, {}, -1, 0},
                          Case{"a wall", {kX + 3.1f, 2.5f, 0}, {0.2f, 5, 4}, Layer::Wall, 0},
                          Case{"a crate", {kX + 4, 0.5f, 0}, {1, 1, 2}, Layer::Cover, 1}}) {
        SCOPED_TRACE(c.name);
        GameObject* box = c.layer >= 0 ? &Box("Box", c.boxAt, c.boxSize, c.layer) : nullptr;
        GameObject& g = Lob(GunType::EnemyGrenadeDefault, "EnemyGrenadeDefault", Layer::EnemyGrenade, {kX, 1.3f, 0},
                            {4, 2.5f, 0}, 10, BulletMaster::Enemy);
        g.GetComponent<engine::RigidBody>()->AddForce({0, 980, 0});
        auto* grenade = g.GetComponent<game::ExplodingProjectileExplosion2>();
        ASSERT_TRUE(grenade->boomScope) << "the enemies' grenade carries its ring";
        GameObject& scope = *grenade->boomScope;
        EXPECT_FALSE(scope.activeSelf()) << "not before the launch is simulated";

        Frames(1);
        ASSERT_TRUE(grenade->ringShown());
        EXPECT_TRUE(scope.activeInHierarchy());
        const glm::vec3 ring = grenade->ringPoint();
        EXPECT_NEAR(ring.y, c.floorY + game::ExplodingProjectileExplosion2::kRingLift, 1e-3f);
        auto* anim = scope.GetComponent<engine::Animator>();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->currentState(0), "FX_Wepn_Scope_01");
        EXPECT_FLOAT_EQ(anim->speed, 0.8f);
        for (int frame = 0; frame < 10; ++frame) {
            Frames(1);
            EXPECT_LT(glm::distance(scope.transform().position(), ring), 1e-4f) << "it stays where it was laid";
            EXPECT_GT(std::abs(scope.Find("Ring")->transform().forward().y), 0.999f) << "flat on the floor";
        }

        ASSERT_TRUE(UntilPooled(g));
        const glm::vec3 struck = g.transform().position();
        EXPECT_LT(glm::length(glm::vec2(struck.x - ring.x, struck.z - ring.z)), 0.3f) << "struck at " << struck.x;
        EXPECT_FALSE(scope.activeInHierarchy());
        if (box) world->Destroy(box);
        Frames(1);
    }
}

TEST_F(Grenades, TheExplosionEndsItselfAndTheNextBlastUsesItAgain) {
    GameObject& first = Drop(BulletMaster::Player);
    ASSERT_TRUE(UntilPooled(first));
    ASSERT_EQ(Shown("GrenadeExplosion").size(), 1u);
    GameObject* explosion = Shown("GrenadeExplosion")[0];
    ASSERT_TRUE(RunUntil([&] { return !explosion->activeSelf(); }, 3)) << "its particles spent, it hides";

    const GameObject* source = first.GetComponent<game::ExplodingProjectileExplosion2>()->impactPrefab.get();
    const size_t copies = engine::EffectRecycler::Of(*world).CopyCount(*source);
    GameObject& second = Drop(BulletMaster::Player);
    EXPECT_EQ(&second, &first) << "the pooled grenade comes back";
    ASSERT_TRUE(UntilPooled(second));
    ASSERT_EQ(Shown("GrenadeExplosion").size(), 1u);
    EXPECT_EQ(Shown("GrenadeExplosion")[0], explosion) << "the finished copy is used again";
    EXPECT_EQ(engine::EffectRecycler::Of(*world).CopyCount(*source), copies) << "no copy made for the second blast";
}

}  // namespace
}  // namespace projectile_test
