// Firing when the joystick is let go: the shot interval, the pattern of each gun, the fire
// points, the damage carried and the magazine with its reload.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "game/projectiles/ExplodingProjectile.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"
#include "unit/player/SoldierArena.h"
#include "game/core/Layers.h"

namespace {

// Fires the soldier's guns and reads the result back from the bullet parent. SetUp stocks the map
// manager's pool with projectiles, and a shot takes one out and makes it active, which is how
// Fired tells flying bullets from waiting ones. Tests that look at a single shot call GunShoot
// directly, and no time passes unless they step the world. Tests of the interval, the magazine and
// the reload run physics steps of 0.02 s with an enemy present, because the step is what counts
// bullets down.
class SoldierFiring : public testing_support::SoldierArena {
protected:
    void SetUp() override {
        SoldierArena::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the pooling would run on a half-built arena.
        if (HasFatalFailure()) return;
        // Armed projectiles waiting in the pool under the keys the guns ask for, whatever the
        // shipped projectile templates carry.
        for (const char* key : {"AssaultRifleDefault", "SniperRifleDefault"}) Pool<game::ExplodingProjectile>(key, 2);
        // Five, because one hunting rifle shot sends out five pellets at once.
        Pool<game::ExplodingProjectile>("HuntingRifleDefault", 5);
        Pool<game::ExplodingProjectileExplosion2>("GrenadeDefault", 1);
    }
    // Builds each projectile under the bullet parent with the key as its name, then hands it to
    // PutBullet. The component has to be on the object before it is pooled, since the tests read
    // atk and the rest from it after the shot.
    template <class Projectile>
    void Pool(const char* key, int count) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject& o = world->CreateObject(key, game::MapManager::instance->bulletParent.get());
            auto& rigid = o.AddComponent<engine::RigidBody>();
            rigid.SetUseGravity(false);
            o.AddComponent<Projectile>();
            game::MapManager::instance->PutBullet(o);
        }
    }
    // The active projectiles under the bullet parent with this name.
    std::vector<engine::GameObject*> Fired(const char* name) {
        std::vector<engine::GameObject*> out;
        engine::GameObject* parent = game::MapManager::instance->bulletParent.get();
        for (size_t i = 0; i < parent->childCount(); ++i) {
            engine::GameObject* o = parent->child(i);
            if (o->activeSelf() && o->name() == name) out.push_back(o);
        }
        return out;
    }
    // Fires once straight at a target 8 ahead and returns what left the gun.
    std::vector<engine::GameObject*> ShootOnce(const char* gun, const char* projectile) {
        Hold(gun);
        move->GunShoot({0, 0, 8});
        // Bullets of the same name still flying from an earlier shot are counted too, so a size
        // check holds for one shot when none were active before.
        return Fired(projectile);
    }
    // Brings an angle into -180 to 180, so that a small negative turn read back as 355 becomes -5
    // and can be compared with a range around zero.
    static float Wrap(float degrees) { return std::remainder(degrees, 360.0f); }
};

TEST_F(SoldierFiring, ShotsFollowTheGunsIntervalWhileTheJoystickIsReleased) {
    AddEnemy({0, 0, 6});
    Steps(1);
    ASSERT_EQ(move->bulletNum, 9) << "the first step with a target fires";
    Steps(19);  // 0.4 s: the pistol's interval has not yet passed
    EXPECT_EQ(move->bulletNum, 9);
    // Now 22 steps have run, so the second shot falls in step 21 or 22, just after 0.4 s.
    Steps(2);
    EXPECT_EQ(move->bulletNum, 8);

    world->input().pointerHeld = true;  // moving: no shots
    world->input().pointerPosition = {300, 300};
    // Sixty fixed steps are 1.2 s, about three pistol intervals, so a soldier who fired while
    // moving would have used bullets here.
    Frames(60, engine::Time::kFixedStep);
    EXPECT_EQ(move->bulletNum, 8);
    world->input().pointerHeld = false;
    // Two steps are far shorter than the interval, so letting go must not start a fresh wait of
    // 0.4 s.
    Steps(2);
    EXPECT_EQ(move->bulletNum, 7) << "released again, it fires";
}

TEST_F(SoldierFiring, RiflesAlternateFirePointsAcrossShotsAndTheSniperUsesTheFirst) {
    std::vector<engine::GameObject*> first = ShootOnce("AssaultRifleDefault", "AssaultRifleDefault");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(move->firePointIndex, 1);
    const glm::vec3 p1 = move->firePoints[0]->transform().position();
    // The bullet left from point 0 while the index already reads 1: the index names the point for
    // the next shot.
    EXPECT_LT(glm::distance(first[0]->transform().position(), p1), 1e-4f);
    auto* bullet = first[0]->GetComponent<game::ExplodingProjectile>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->atk, move->gunAtk + move->headAtk);
    EXPECT_EQ(bullet->bulletType, game::BulletMaster::Player);
    EXPECT_EQ(first[0]->layer(), game::Layer::PlayerBullet);
    const float speed = glm::length(first[0]->GetComponent<engine::RigidBody>()->velocity());
    EXPECT_GE(speed, 33.6f);
    EXPECT_LE(speed, 37.2f);

    // Changing guns leaves the index at 1, so the pistol fires from the second of the two points
    // and the index wraps to 0.
    Hold("PistolDefault");
    move->GunShoot({0, 0, 8});
    EXPECT_EQ(move->firePointIndex, 0) << "back to the first point after the last";
    // No step has run since the rifle shot, so its bullet is still active and is counted with the
    // pistol's.
    EXPECT_EQ(Fired("AssaultRifleDefault").size(), 2u) << "a pistol bullet is filed as the rifle's";

    ShootOnce("SniperRifleDefault", "SniperRifleDefault");
    move->GunShoot({0, 0, 8});
    // The index was 0 before these two shots and has not moved, unlike with the rifle and the
    // pistol.
    EXPECT_EQ(move->firePointIndex, 0);
    for (engine::GameObject* o : Fired("SniperRifleDefault")) {
        EXPECT_LT(glm::distance(o->transform().position(), move->firePoints[0]->transform().position()), 1e-4f);
        const float v = glm::length(o->GetComponent<engine::RigidBody>()->velocity());
        EXPECT_GE(v, 39.9f);
        EXPECT_LE(v, 43.05f);
    }
}

TEST_F(SoldierFiring, PistolAndSubMachineGunShotsReuseTheRiflesPooledBullets) {
    engine::GameObject* parent = game::MapManager::instance->bulletParent.get();
    for (const char* gun : {"PistolDefault", "SMGDefault"}) {
        SCOPED_TRACE(gun);
        Hold(gun);
        for (int shot = 0; shot < 4; ++shot) {
            // Any object newly created under the bullet parent would raise this count, so an equal
            // count afterwards shows the shot was served by reuse.
            const size_t before = parent->childCount();
            move->GunShoot({0, 0, 8});
            std::vector<engine::GameObject*> flying = Fired("AssaultRifleDefault");
            ASSERT_EQ(flying.size(), 1u);
            EXPECT_EQ(parent->childCount(), before) << "the bullet came from the pool, the flash from its warmed copies";
            // Given back so that the next shot again finds one active bullet; left flying, the
            // second shot would count two.
            game::MapManager::instance->PutBullet(*flying[0]);
        }
    }
}

TEST_F(SoldierFiring, AHuntingRifleShotFansFivePelletsInWholeDegrees) {
    game::GameData::GetInstance().SetHeadIndex(4);  // +8 on every pellet
    // The head's bonus is worked out in InitPro, so the new index has no effect on the damage
    // until this call.
    move->InitPro();
    const float yaw = move->firePoints[0]->transform().eulerAngles().y;
    std::vector<engine::GameObject*> pellets = ShootOnce("HuntingRifleDefault", "HuntingRifleDefault");
    ASSERT_EQ(pellets.size(), 5u);
    // Each pellet moves the index on by one: 0, 1, 0, 1, 0 are used, and 1 is left for the next
    // shot.
    EXPECT_EQ(move->firePointIndex, 1) << "five pellets over two points";
    for (engine::GameObject* p : pellets) {
        const glm::vec3 e = p->transform().eulerAngles();
        // Pitch is taken as it stands, yaw relative to the fire point. A pitch of 355 wraps to -5
        // and passes the lower limit of -5.01, where the 0.01 allows for rounding.
        const float pitch = Wrap(e.x), dyaw = Wrap(e.y - yaw);
        EXPECT_NEAR(pitch, std::round(pitch), 1e-2f);
        EXPECT_GE(pitch, -5.01f);
        EXPECT_LE(pitch, 4.01f);
        EXPECT_NEAR(dyaw, std::round(dyaw), 1e-2f);
        EXPECT_GE(dyaw, -10.01f);
        EXPECT_LE(dyaw, 9.01f);
        ASSERT_NE(p->GetComponent<game::ExplodingProjectile>(), nullptr);
        EXPECT_EQ(p->GetComponent<game::ExplodingProjectile>()->atk, move->gunAtk + 8);
        const glm::vec3 v = p->GetComponent<engine::RigidBody>()->velocity();
        // A dot product of 0.9999 allows about 0.8 degrees, less than the one-degree grain of the
        // spread, so a pellet flying along a neighbouring direction would fail.
        EXPECT_GT(glm::dot(glm::normalize(v), p->transform().forward()), 0.9999f) << "each flies its own way";
    }
    EXPECT_EQ(move->bulletNum, 6) << "the physics step counts the pull, not GunShoot";
}

TEST_F(SoldierFiring, AGrenadeIsLobbedWithTheWholeOffsetPerSecond) {
    // Standing off the origin makes the offset differ from the target point: 4 - 1 = 3 across and
    // 9 - 1 = 8 ahead.
    player->transform().SetPosition({1, 0, 1});
    Hold("GrenadeDefault");
    move->GunShoot({4, 0, 9});
    std::vector<engine::GameObject*> grenades = Fired("GrenadeDefault");
    ASSERT_EQ(grenades.size(), 1u);
    EXPECT_EQ(grenades[0]->layer(), game::Layer::PlayerGrenade);
    auto* g = grenades[0]->GetComponent<game::ExplodingProjectileExplosion2>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->flyTime, glm::vec3(3, 2.5f, 8));
    EXPECT_EQ(g->atk, move->gunAtk + move->headAtk);
    // The horizontal offset is used as the velocity unchanged, so the grenade covers it in one
    // second.
    const glm::vec3 v = grenades[0]->GetComponent<engine::RigidBody>()->velocity();
    EXPECT_FLOAT_EQ(v.x, 3);
    EXPECT_FLOAT_EQ(v.z, 8);
}

TEST_F(SoldierFiring, AnEmptyMagazineReloadsAndEnemyGunsFireNothingButStillUseBullets) {
    AddEnemy({0, 0, 6});
    Hold("MiniGunDefault");
    move->bulletNum = 2;
    Steps(1);
    EXPECT_EQ(move->bulletNum, 1);
    // Five steps are 0.1 s, more than one interval but less than two, so exactly one more bullet
    // goes.
    Steps(5);  // past the 0.08 s interval
    EXPECT_EQ(move->bulletNum, 0);
    EXPECT_TRUE(move->changeBullet) << "the emptied magazine starts a reload";
    EXPECT_TRUE(move->anim()->GetBool("Surprised"));
    EXPECT_TRUE(move->NoAmmun->activeSelf());
    EXPECT_TRUE(Fired("MiniGunDefault").empty());
    const int before = move->bulletNum;
    // Ten steps are 0.2 s, over two intervals, so it is the reload and not the interval that holds
    // fire.
    Steps(10);
    EXPECT_EQ(move->bulletNum, before) << "nothing fired while reloading";
    // Ends the reload by hand with 60 bullets; the next step has a target and fires at once,
    // leaving 59.
    move->ChangeBulletOver(60);
    EXPECT_FALSE(move->changeBullet);
    EXPECT_FALSE(move->anim()->GetBool("Surprised"));
    Steps(1);
    EXPECT_EQ(move->bulletNum, 59);
}

TEST_F(SoldierFiring, SwitchingGunsKeepsTheBulletsGivenAndScalesTheRing) {
    // SetGun is not told which gun to take, so the name has to be stored first.
    game::GameData::GetInstance().SetUseGunName("SniperRifleDefault");
    move->SetGun(false, 3);
    EXPECT_EQ(move->bulletNum, 3);
    EXPECT_FLOAT_EQ(move->gunScope->transform().localScale().x, 10.0f);
    EXPECT_FLOAT_EQ(move->changeGunFx->transform().localScale().x, 20.0f);
    EXPECT_TRUE(move->changeGunFx->Find("RootNode")->activeSelf());
    EXPECT_EQ(move->gunAtk, 220);
    game::GameData::GetInstance().SetGunLevelNum("SniperRifleDefault", 1);
    // With true the magazine is filled to the sniper rifle's 5 and the 0 passed is ignored; with
    // false above, the 3 passed was kept. The new level counts from this call on.
    move->SetGun(true, 0);
    // The float type matters: in float the product rounds to 253 exactly, while in double it comes
    // out just under 253 and floor would give 252.
    EXPECT_EQ(move->gunAtk, 253) << "floor(1.15 x 220) in float";
    EXPECT_EQ(move->bulletNum, 5);
}

}  // namespace
