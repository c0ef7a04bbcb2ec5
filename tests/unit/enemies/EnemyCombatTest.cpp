// Enemy fire and damage: firing distance and the shots, the sniper's aim, the magazine, the
// boss's second phase, hits, the trailing bar, death with its coins and its single report.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "unit/enemies/EnemyArena.h"
#include "game/core/Layers.h"

namespace {

using game::Enemy;
using game::EnemyState;
using game::EnemyVision;

class EnemyCombat : public testing_support::EnemyArena {
protected:
    EnemyVision& VisionOf(Enemy& e) { return *e.GetComponent<EnemyVision>(); }
    int ActiveCoins() const {
        int n = 0;
        engine::GameObject* parent = game::MapManager::instance->propParent.get();
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->activeSelf() && parent->child(i)->name() == "money") ++n;
        return n;
    }
};

TEST_F(EnemyCombat, ARemoteEnemyFiresInsideSixTenthsOfItsRangeAndRunsOutsideIt) {
    // Pistol: range 12, so it fires under 7.2.
    Enemy& e = Spawn("Pistol", {0, 0, 0});
    Frames(2);
    PlacePlayer({0, 0, 7.5f});
    Frames(2);  // seen in the first frame, chased in the next
    ASSERT_EQ(e.state, EnemyState::Chase);
    EXPECT_FALSE(e.IsShooting());
    EXPECT_NEAR(e.GetSpeed(), 3.0f, 1e-5f) << "it runs at the target";
    EXPECT_EQ(e.GetMoveTarget(), glm::vec3(0, 0, 7.5f));

    PlacePlayer({0, 0, 6.5f});
    Frames(1);
    EXPECT_TRUE(e.IsShooting());
    EXPECT_EQ(e.GetRoundsLeft(), 10) << "the magazine counts the shot a frame later";
    Frames(1);
    EXPECT_EQ(e.GetRoundsLeft(), 9);
    EXPECT_EQ(ActiveShots("AssaultRifleDefault"), 1);
    engine::GameObject* parent = game::MapManager::instance->bulletParent.get();
    engine::GameObject* bullet = parent->Find("AssaultRifleDefault");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->layer(), game::Layer::EnemyBullet);
    const glm::vec4 slug = bullet->Find("Sphere_Slug")->GetComponent<engine::Material>()->color;
    EXPECT_GT(slug.r - slug.g, 0.5f) << "the enemies' shots are hot pink-red, from the same pool as the player's";
    const float speed = glm::length(bullet->GetComponent<engine::RigidBody>()->velocity());
    EXPECT_GE(speed, 22.3f);
    EXPECT_LE(speed, 24.9f);
    EXPECT_EQ(e.EnemyDamage(), 30 / 10 + 2 * kLevelsWon);
    Frames(20);
    EXPECT_EQ(e.GetRoundsLeft(), 9) << "it holds for the gun's 0.4 s";
    Frames(6);
    EXPECT_EQ(e.GetRoundsLeft(), 8) << "and fires again after it";
}

TEST_F(EnemyCombat, AnEmptyMagazineReloadsForTheGunsCoolingAndAPelletShotCostsOneRound) {
    Enemy& e = Spawn("HuntingRifle", {0, 0, 0}, 0, [](engine::GameObject& o) {
        auto* en = o.GetComponent<Enemy>();
        en->firePoints.push_back(o.Find("GunHolder/FirePoint0"));
        en->firePoints.push_back(o.Find("GunHolder/FirePoint0"));
    });
    Frames(2);
    e.LoadMagazine(2);
    PlacePlayer({0, 0, 4});
    Frames(3);
    EXPECT_EQ(e.GetRoundsLeft(), 1);
    EXPECT_EQ(ActiveShots("HuntingRifleDefault"), 5);
    EXPECT_EQ(e.GetFirePointIndex(), 5 % 3) << "five pellets walk the three fire points";
    ASSERT_TRUE(RunUntil([&] { return e.IsReloading(); }, 2));
    EXPECT_EQ(e.GetRoundsLeft(), 0);
    const double started = world->time().time;
    ASSERT_TRUE(RunUntil([&] { return !e.IsReloading(); }, 4));
    EXPECT_NEAR(world->time().time - started, 2.2, 0.05);
    EXPECT_EQ(e.GetRoundsLeft(), 6);
}

TEST_F(EnemyCombat, ASnipersAimingLineIsMadeHiddenWithTheEnemyNotInTheFightsMiddle) {
    Enemy& e = Spawn("Sniper", {0, 0, 0});
    Frames(1);  // its gun is read before its first frame of play
    ASSERT_TRUE(e.GetAimLine()) << "made ahead: a copy made at the first aim would allocate mid-fight";
    EXPECT_FALSE(e.GetAimLine()->activeSelf()) << "and hidden until the enemy aims";
    EXPECT_EQ(e.GetAimLine()->parent(), &e.gameObject());
    Enemy& pistol = Spawn("Pistol", {4, 0, 0});
    Frames(1);
    EXPECT_FALSE(pistol.GetAimLine()) << "only the sniper aims with a line";
}

TEST_F(EnemyCombat, TheSniperAimsForASecondWithItsLineAndFiresNothingIfKilledMeanwhile) {
    for (bool killed : {false, true}) {
        const int shotsBefore = ActiveShots("SniperRifleDefault");  // the first round's may still fly
        Enemy& e = Spawn("Sniper", {0, 0, 0});
        Frames(2);
        PlacePlayer({0, 0, 10});
        Frames(2);
        const double aimStart = world->time().time;
        ASSERT_TRUE(e.IsAiming());
        ASSERT_TRUE(e.GetAimLine());
        EXPECT_TRUE(e.GetAimLine()->activeSelf());
        EXPECT_FLOAT_EQ(e.GetBodyAnimator()->speed, 0) << "the pose freezes while aiming";
        Frames(30);
        auto* line = e.GetAimLine()->GetComponent<engine::LineRenderer>();
        ASSERT_EQ(line->positions.size(), 2u);
        EXPECT_NEAR(line->positions[1].z, 10 - 0.4f, 0.02f) << "the line ends on the character's capsule";
        EXPECT_NEAR(line->positions[1].y, 1.3f, 0.02f) << "at the fire point's height";
        EXPECT_EQ(ActiveShots("SniperRifleDefault"), shotsBefore);
        if (killed) e.Hit(100000);
        RunUntil([&] { return !e.IsAiming(); }, 1);
        Frames(1);
        EXPECT_EQ(ActiveShots("SniperRifleDefault"), shotsBefore + (killed ? 0 : 1)) << (killed ? "killed" : "alive");
        if (!killed) {
            EXPECT_GT(world->time().time - aimStart, 0.95) << "after the second of aiming";
        }
        Frames(40);
        EXPECT_EQ(e.GetRoundsLeft(), killed ? 5 : 4) << "a shot costs a round, an aim cut short none";
        EXPECT_FALSE(e.IsAiming());
        EXPECT_FALSE(e.GetAimLine()->activeSelf());
        EXPECT_FLOAT_EQ(e.GetBodyAnimator()->speed, 1);
        world->Destroy(e.gameObject().parent());
        PlacePlayer({0, 0, 100});
        Frames(1);
    }
}

TEST_F(EnemyCombat, TheBossEntersItsSecondPhaseOnceThrowsThreeVolleysThenRests) {
    Enemy& boss = Spawn("Boss", {0, 0, 0});
    Frames(2);
    // Level 3 (BaseHp 360), mini level 0, body 0: three times 360.
    ASSERT_FLOAT_EQ(boss.GetHitPoints().MaxHp, 1080);
    engine::GameObject* face = boss.gameObject().Find("Face");
    EXPECT_FALSE(face->activeSelf());
    boss.Hit(520);
    EXPECT_FALSE(boss.HasEnteredSecondPhase()) << "560 is not below half";
    boss.Hit(30);
    EXPECT_TRUE(boss.HasEnteredSecondPhase());
    EXPECT_TRUE(boss.IsThrowingVolleys());
    EXPECT_TRUE(face->activeSelf());
    EXPECT_EQ(boss.GetBodyAnimator()->controllerPath(), gm().gunAnimtors[5]);

    PlacePlayer({0, 0, 6});
    int volleys = 0;
    bool wasShooting = false;
    RunUntil([&] {
        if (boss.IsShooting() && !wasShooting) ++volleys;
        wasShooting = boss.IsShooting();
        return boss.IsResting();
    }, 20);
    EXPECT_EQ(volleys, 3);
    EXPECT_EQ(boss.fightTime, 0);
    EXPECT_FALSE(boss.IsThrowingVolleys());
    EXPECT_EQ(boss.GetBodyAnimator()->controllerPath(), gm().gunAnimtors[1]);
    ASSERT_TRUE(RunUntil([&] { return !boss.IsResting(); }, 10.5f));
    EXPECT_FALSE(face->activeSelf());
    boss.Hit(10);
    EXPECT_FALSE(boss.IsThrowingVolleys()) << "the second phase is never entered twice";
}

TEST_F(EnemyCombat, EachVolleyGrenadeDrawsItsThrowThenItsOffsetAlongZThenItsSidewaysOffset) {
    // A seed must play the same volley whatever the compiler: the draws come in a fixed order,
    // the one the recorded runs were made with.
    Enemy& boss = Spawn("Boss", {0, 0, 0});
    Frames(2);
    boss.Hit(static_cast<int>(boss.GetHitPoints().MaxHp / 2) + 1);  // below half: the second phase
    ASSERT_TRUE(boss.IsThrowingVolleys());
    const glm::vec3 targ(1, 0, 6);
    constexpr uint64_t kSeed = 20261225;
    world->random().Seed(kSeed);
    boss.StartSequence(boss.GunShoot(targ));
    std::vector<engine::GameObject*> grenades;
    engine::GameObject* parent = game::MapManager::instance->bulletParent.get();
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->activeSelf() && parent->child(i)->name() == "EnemyGrenadeDefault")
            grenades.push_back(parent->child(i));
    ASSERT_EQ(grenades.size(), 4u);
    engine::Random expected(kSeed);
    for (size_t i = 0; i < grenades.size(); ++i) {
        SCOPED_TRACE(i);
        expected.Range(700, 1000);  // the upward throw
        const int dz = expected.Range(0, 11) - 5;
        const int dx = expected.Range(0, 11) - 5;
        const glm::vec3 fly = grenades[i]->GetComponent<game::ExplodingProjectileExplosion2>()->flyTime;
        EXPECT_EQ(fly, glm::vec3(targ.x + float(dx), 2.5f, targ.z + float(dz)));
    }
}

TEST_F(EnemyCombat, DeathDropsUpToFiveCoinsReportsOnceAndLeavesTheBodyInert) {
    int deaths = 0, coinless = 0, coins = 0;
    for (int i = 0; i < 16; ++i) {
        Enemy& e = Spawn("Pistol", {float(i), 0, 0});
        Frames(1);
        const int before = gm().EnemyNum;
        const int coinsBefore = ActiveCoins();
        e.Hit(static_cast<int>(e.GetHitPoints().Hp));  // exactly the hit points left
        e.Hit(50);
        EXPECT_TRUE(e.IsDeath());
        EXPECT_EQ(gm().EnemyNum, before - 1) << "one report per enemy";
        const int dropped = ActiveCoins() - coinsBefore;
        EXPECT_GE(dropped, 0);
        EXPECT_LE(dropped, 5);
        coinless += dropped == 0;
        coins += dropped;
        ++deaths;
        EXPECT_FALSE(e.GetComponent<engine::Collider>()->enabled());
        EXPECT_FALSE(e.HpBg->activeSelf());
        EXPECT_FLOAT_EQ(e.body->GetComponentInChildren<engine::Material>(true)->GetFloat("_GitHitSW", -1), 0);
        game::MapManager::instance->RecyclingProp();
    }
    EXPECT_GT(coinless, 0);
    EXPECT_LT(coinless, deaths);
}

TEST_F(EnemyCombat, ACorpseStaysWhereItFellWhetherShotOrBlownUpAndOnlyTheLivingArePushed) {
    // Its collider goes off at death, so nothing holds a corpse up or slows it down: it must not
    // fall through the floor nor keep the blast's push, nor once the game pauses, resumes and
    // pauses again (the pause panel, then the character's death), as every enemy is.
    struct Case {
        const char* name;
        bool grenade, paused;
    };
    for (const Case c :
         {Case{"bullet", false, false}, Case{"grenade", true, false}, Case{"bullet, paused", false, true}}) {
        SCOPED_TRACE(c.name);
        Enemy& e = Spawn("Pistol", {0, 0, 0});
        Enemy& neighbour = Spawn("Pistol", {0, 0, 3});
        Register(e);
        Register(neighbour);
        Frames(2);
        neighbour.InitPro(100000);  // it lives through the blast
        if (c.grenade) PlayerGrenade({2, 0, 0}, 1000);
        else PlayerBullet({-3, 1, 0}, {25, 0, 0}, 1000);
        ASSERT_TRUE(RunUntil([&] { return e.IsDeath(); }, 1));
        const glm::vec3 fell = e.transform().position();
        EXPECT_NEAR(fell.y, 0, 0.05f);
        if (c.paused) {
            e.Pause();
            e.UnPause();
            e.Pause();
        }
        const glm::vec3 neighbourBefore = neighbour.transform().position();
        Frames(60);
        EXPECT_LT(glm::distance(e.transform().position(), fell), 0.05f) << "a second later";
        if (c.grenade) {
            EXPECT_FALSE(neighbour.IsDeath());
            // Pushed away from the blast (-x); the chase the hit starts runs along +z.
            EXPECT_LT(neighbour.transform().position().x - neighbourBefore.x, -0.3f) << "the living are pushed";
        }
        world->Destroy(e.gameObject().parent());
        world->Destroy(neighbour.gameObject().parent());
        gm().EnemyList.clear();
        Frames(1);
    }
}

TEST_F(EnemyCombat, ABlastNeverPushesAnEnemyThroughAWallOffTheWalkableFloor) {
    // A one-cell wall from x0 + 1 to x0 + 2; the enemy stands against it at x0 + 0.5 and a blast
    // 2 units to its other side shoves it one step's 1.2 units toward it. Inside the arena there
    // is floor beyond the wall; at its edge (x0 = 38.5, the floor ends at 40) only a drop. In the
    // open the same blast moves it freely: the walkable side keeps what the push gave.
    struct Case {
        const char* name;
        float x0;
        bool wall;
    };
    for (const Case c :
         {Case{"an inner wall", 0, true}, Case{"the outer wall", 38.5f, true}, Case{"the open", 0, false}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject* cell = c.wall ? &Wall({c.x0 + 1.5f, 1.5f, 0}, {1, 3, 12}) : nullptr;
        BuildNavigation();
        const engine::NavMesh& mesh = *world->navigation()->navMesh();
        Enemy& e = Spawn("Pistol", {c.x0 + 0.5f, 0, 0}, -90);
        Register(e);
        Frames(2);
        e.InitPro(100000);
        PlayerGrenade({c.x0 - 1.5f, 0, 0}, 10);
        ASSERT_TRUE(RunUntil([&] { return e.IsFlashing(); }, 1));
        Frames(60);
        const glm::vec3 p = e.transform().position();
        glm::vec3 onMesh;
        EXPECT_TRUE(mesh.SamplePosition(p, 0.5f, onMesh)) << "at " << p.x << ", " << p.y;
        EXPECT_NEAR(p.y, 0, 0.05f);
        if (c.wall) {
            EXPECT_LT(p.x, c.x0 + 1.0f) << "on the side it stood";
        } else {
            EXPECT_GT(p.x, c.x0 + 1.4f) << "pushed its full step";
        }
        world->Destroy(e.gameObject().parent());
        if (cell) world->Destroy(cell);
        gm().EnemyList.clear();
        Frames(1);
    }
}

TEST_F(EnemyCombat, ACorpseKeepsItsDeathPoseThroughALateStrikeOrReload) {
    // A pistol enemy killed in the frame it fires its last round: the shot's sequence still
    // counts the round and starts the reload a frame later. A dead melee enemy still hears
    // touches and strikes.
    for (const char* kind : {"Pistol", "Melee"}) {
        Enemy& e = Spawn(kind, {0, 0, 0});
        Frames(2);
        PlacePlayer({0, 0, 3});
        e.LoadMagazine(1);
        e.StartSequence(e.GunShoot(player().transform().position()));
        e.Hit(100000);
        Frames(90);
        e.CutKill();
        Frames(30);
        const std::string pose(e.GetBodyAnimator()->currentState());
        EXPECT_TRUE(pose == "Death1" || pose == "Death2") << kind << " " << pose;
        world->Destroy(e.gameObject().parent());
        PlacePlayer({0, 0, 100});
        Frames(1);
    }
}

TEST_F(EnemyCombat, AHitFlashesTurnsAnUnalertedEnemyOnTheCharacterButNotInTheGuideMode) {
    for (bool guide : {false, true}) {
        gm().gameLeader = guide;
        Enemy& e = Spawn("Pistol", {0, 0, 0});
        Frames(2);
        PlacePlayer({0, 0, -30});
        e.Hit(20);
        EXPECT_TRUE(e.IsFlashing());
        EXPECT_FLOAT_EQ(e.body->GetComponentInChildren<engine::Material>(true)->GetFloat("_GitHitSW"), 1);
        EXPECT_EQ(e.state == EnemyState::Chase, !guide) << "guide " << guide;
        Frames(7);
        EXPECT_FALSE(e.IsFlashing()) << "the flash lasts 0.1 s";
        EXPECT_FLOAT_EQ(e.body->GetComponentInChildren<engine::Material>(true)->GetFloat("_GitHitSW"), 0);
        world->Destroy(e.gameObject().parent());
        Frames(1);
    }
}

TEST_F(EnemyCombat, TheTrailingBarRestartsFromBeforeTheLastHitAndDrainsAtTheSumOfAllDamage) {
    Enemy& e = Spawn("Pistol", {0, 0, 0});
    Frames(2);
    const float full = e.GetHitPoints().MaxHp;  // 145
    e.Hit(20);
    Frames(6);  // 0.1 s at 20 per second
    e.Hit(30);
    EXPECT_EQ(e.GetHitPoints().DisHp, 50);
    EXPECT_FLOAT_EQ(e.GetHitPoints().BeforHp, full - 20);
    Frames(30);  // 0.5 s at 50 per second
    EXPECT_NEAR(e.GetHitPoints().BeforHp, full - 20 - 25, 0.2f);
    Frames(60);
    EXPECT_FLOAT_EQ(e.GetHitPoints().BeforHp, full - 50) << "it stops at the hit points";
    auto* bar = e.HpBg->Find("xuetiao2")->GetComponent<engine::SpriteRenderer>();
    EXPECT_NEAR(bar->size.x, 1.4f * (full - 50) / full, 1e-4f);
    EXPECT_FLOAT_EQ(bar->size.y, 0.24f);
    engine::GameObject* cam = world->FindWithTag("MainCamera");
    ASSERT_NE(cam, nullptr);
    const glm::vec3 toCamera = glm::normalize(cam->transform().position() - e.HpBg->transform().position());
    EXPECT_GT(glm::dot(e.HpBg->transform().forward(), toCamera), 0.999f) << "the bar faces the camera";
}

TEST_F(EnemyCombat, ABarHandedOverIsSetAtOnceThoughTheHitPointsStandStill) {
    Enemy& e = Spawn("Pistol", {0, 0, 0});
    Frames(2);
    PlacePlayer({0, 0, -30});
    const float full = e.GetHitPoints().MaxHp;
    e.Hit(20);
    Frames(90);  // the trailing part has caught up: the shares no longer change
    const auto width = [](engine::GameObject& bar, const char* part) {
        return bar.Find(part)->GetComponent<engine::SpriteRenderer>()->size.x;
    };
    EXPECT_NEAR(width(*e.HpBg, "xuetiao2"), 1.4f * (full - 20) / full, 1e-4f);

    // A fresh bar whose parts are at full width replaces it, and then another made after the
    // first is gone: each is drawn at the enemy's hit points at the next frame.
    engine::GameObject* old = e.HpBg.get();
    engine::GameObject* fresh = world->Instantiate(*old, old->parent());
    fresh->Find("xuetiao2")->GetComponent<engine::SpriteRenderer>()->size.x = 1.4f;
    fresh->Find("HpBg")->GetComponent<engine::SpriteRenderer>()->size.x = 1.4f;
    e.HpBg = fresh;
    Frames(1);
    EXPECT_NEAR(width(*fresh, "xuetiao2"), 1.4f * (full - 20) / full, 1e-4f);
    EXPECT_NEAR(width(*fresh, "HpBg"), 1.4f * (full - 20) / full, 1e-4f);

    world->Destroy(fresh);
    Frames(1);
    engine::GameObject* third = world->Instantiate(*old, old->parent());
    third->Find("xuetiao2")->GetComponent<engine::SpriteRenderer>()->size.x = 1.4f;
    e.HpBg = third;
    Frames(1);
    EXPECT_NEAR(width(*third, "xuetiao2"), 1.4f * (full - 20) / full, 1e-4f)
        << "a bar made where a destroyed one was is still another bar";
}

}  // namespace
