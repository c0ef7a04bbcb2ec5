// What enemies notice: the cone, its reach and height band, walls, touch, group detection,
// noise zones, and the guide level's blind first mini level.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameData.h"
#include "game/enemies/NoiseZone.h"
#include "game/player/MoveController.h"
#include "unit/enemies/EnemyArena.h"

namespace {

using game::Enemy;
using game::EnemyState;
using game::EnemyVision;

// Spawns enemies in a small world, moves the character to a chosen spot and reads back what the
// enemies made of it. The first test asks the vision component directly; the others run frames and
// check the state the enemy ends up in. They let a frame or two pass after spawning and only then
// set up the situation, so what is checked comes from that situation and not from the spawn. The
// arena, the character and the vision target are shared through the base fixture.
class EnemySight : public testing_support::EnemyArena {
protected:
    // Dereferences the lookup unchecked, so it may only be given an enemy that carries an
    // EnemyVision.
    EnemyVision& VisionOf(Enemy& e) { return *e.GetComponent<EnemyVision>(); }
};

TEST_F(EnemySight, TheConeTakesItsReachFromTheGunAndIsBlockedByWallsButNotByATouch) {
    // A pistol enemy at the origin facing +z, eye at 1.6: reach 12, opening 120.
    Enemy& e = Spawn("Pistol", {0, 0, 0});
    Frames(1);
    EnemyVision& v = VisionOf(e);
    EXPECT_FLOAT_EQ(v.vision_range, 12);
    EXPECT_FLOAT_EQ(v.vision_angle, 120);
    // Stands across the sight line to {-6, 0, 8}: the line from the origin passes x = -3 at z = 4,
    // the wall's middle. That spot is 10 away and about 37 degrees off centre, so without the wall
    // it would be seen.
    Wall({-3, 1.5f, 4}, {2, 3, 0.5f});  // in front of the left side
    struct Case {
        const char* what;
        glm::vec3 at;
        bool seen;
    };
    // Each row leaves one rule to decide. {5, 0, 5} is 45 degrees off centre, under the 60
    // allowed, while {8, 0, 2} is about 76 degrees off yet only 8.2 away, so the angle alone hides
    // it. Heights are measured from the eye at 1.6: 3.1 is 1.5 above it, -7.4 is 9 below.
    const Case cases[] = {
        {"ahead within reach", {0, 0, 11}, true},
        {"beyond reach", {0, 0, 12.5f}, false},
        {"inside the 60 degree half-opening", {5, 0, 5}, true},
        {"outside it", {8, 0, 2}, false},
        {"behind", {0, 0, -5}, false},
        {"behind a wall", {-6, 0, 8}, false},
        {"touching from behind", {0, 0, -0.9f}, true},
        {"1.5 above the eye", {0, 3.1f, 6}, false},
        {"9 below the eye", {0, -7.4f, 6}, true},
    };
    for (const Case& c : cases) {
        PlacePlayer(c.at);
        EXPECT_EQ(v.CanSeeVisionTarget(target), c.seen) << c.what;
    }
    // Straight ahead at 5 is well inside the cone and clear of the wall, so the flag is the only
    // thing left that can hide the target.
    target->visible = false;
    PlacePlayer({0, 0, 5});
    EXPECT_FALSE(v.CanSeeVisionTarget(target)) << "an invisible target is never seen";
    EXPECT_EQ(v.CanSeeAnyVisionTarget(), nullptr);
}

TEST_F(EnemySight, APatrollerThatSeesTheCharacterIsAlertedAndChasesInTheSameFrame) {
    Enemy& e = Spawn("Pistol", {0, 0, 0});
    Frames(2);
    // The counters are hooked up after the settling frames, so they count just what the next
    // single frame raises. Code 2 comes with a sighting of the enemy's own; joining another
    // enemy's chase reports 3.
    int alerts = 0, detections = 0;
    VisionOf(e).onAlert.push_back([&](const glm::vec3&) { ++alerts; });
    VisionOf(e).onDetectTarget.push_back([&](game::VisionTarget*, int code) {
        ++detections;
        EXPECT_EQ(code, 2);
    });
    PlacePlayer({0, 0, 10});
    Frames(1);
    EXPECT_EQ(e.state, EnemyState::Chase);
    EXPECT_EQ(e.follow_target.get(), &player());
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(detections, 1);
}

TEST_F(EnemySight, NobodyNoticesTheCharacterInTheGuideLevelsFirstMiniLevelOrBeforePlayStarts) {
    Enemy& e = Spawn("Pistol", {0, 0, 0});
    Frames(2);
    game::GameData::GetInstance().SetNewGame(0);
    // Half a unit away is closer than the 0.9 at which a touch is noticed even from behind, so
    // neither cone nor touch may work here.
    PlacePlayer({0, 0, 0.5f});
    Frames(30);
    EXPECT_EQ(e.state, EnemyState::Patrol);
    game::GameData::GetInstance().SetNewGame(1);
    // With the new-game value at 1 the first block is lifted, and the Ready state alone has to
    // keep the enemy patrolling, though the character is in plain view at 6.
    gm().gameState = game::GameState::Ready;
    PlacePlayer({0, 0, 6});
    Frames(30);
    EXPECT_EQ(e.state, EnemyState::Patrol) << "patrol detection waits for the start";
}

TEST_F(EnemySight, AChaseEndsInConfusedAndConfusionReturnsToPatrolUnlessTheEnemyMayNotReturn) {
    // Both passes share one world, so each destroys its enemy at the end; a leftover one could be
    // noticed by the next.
    for (bool dontReturn : {false, true}) {
        Enemy& e = Spawn("Melee", {0, 0, 0}, 0, [&](engine::GameObject& o) {
            o.GetComponent<EnemyVision>()->dont_return = dontReturn;
            o.GetComponent<Enemy>()->run_speed = 0;  // stays where it is
        });
        Frames(2);
        PlacePlayer({0, 0, 40});
        VisionOf(e).Chase(target);
        // The character stands 40 away and the enemy cannot run, so the chase can end only by
        // running out of time. The limit of 11 s leaves a second over the 10 s follow time.
        ASSERT_TRUE(RunUntil([&] { return e.state != EnemyState::Chase; }, 11));
        EXPECT_EQ(e.state, EnemyState::Confused);
        EXPECT_NEAR(e.GetStateTimer(), 0, 0.05f);
        EXPECT_FALSE(VisionOf(e).seen_character);
        EXPECT_GT(world->time().time, 10.0) << "after follow_time out of sight";
        // The result is ignored on purpose: with dont_return set the enemy stays confused and this
        // wait is expected to run out.
        RunUntil([&] { return e.state != EnemyState::Confused; }, 10.5f);
        EXPECT_EQ(e.state, dontReturn ? EnemyState::Confused : EnemyState::Patrol) << "dont_return " << dontReturn;
        world->Destroy(e.gameObject().parent());
        Frames(1);
    }
}

// The chaser is 5 ahead of the watcher and held there by a run speed of 0. The character is about
// 42 away, past the pistol's reach of 12, so only the chaser can bring the watcher into the chase,
// which code 3 confirms.
TEST_F(EnemySight, AnEnemyThatSeesAChasingEnemyJoinsItsChaseWithoutSeeingTheTarget) {
    // The character is far behind a wall for the watcher; the chaser stands in its view.
    Enemy& chaser = Spawn("Melee", {0, 0, 5}, 180, [](engine::GameObject& o) { o.GetComponent<Enemy>()->run_speed = 0; });
    Enemy& watcher = Spawn("Pistol", {0, 0, 0});
    Frames(2);
    PlacePlayer({30, 0, 30});
    VisionOf(chaser).Chase(target);
    int code = -1;
    VisionOf(watcher).onDetectTarget.push_back([&](game::VisionTarget*, int c) { code = c; });
    Frames(1);
    EXPECT_EQ(watcher.state, EnemyState::Chase);
    EXPECT_EQ(watcher.follow_target.get(), &player());
    EXPECT_EQ(code, 3);
}

TEST_F(EnemySight, ANoiseZoneAlertsEnemiesInRangeOnlyForAVisionTargetAndOnceInItsCooldown) {
    engine::GameObject& zone = world->CreateObject("Noise");
    zone.transform().SetPosition({0, 0, 0});
    auto& trigger = zone.AddComponent<engine::BoxCollider>();
    trigger.size = {2, 2, 2};
    trigger.isTrigger = true;
    auto& noise = zone.AddComponent<game::NoiseZone>();
    // Its back is to the zone and it stands 10 away, so neither sight nor touch can alert it; a
    // change of state must come from the noise.
    Enemy& near = Spawn("Pistol", {10, 0, 0}, 90);  // facing away from the zone
    Enemy& far = Spawn("Pistol", {-25, 0, 0}, 270);
    Enemy& chasing = Spawn("Pistol", {0, 0, -10}, 180);
    Frames(2);
    // Already chasing before the noise, to show that an alert does not pull an enemy out of its
    // chase.
    VisionOf(chasing).Chase(target);
    engine::GameObject& crate = world->CreateObject("Crate");  // a body without a VisionTarget
    crate.AddComponent<engine::RigidBody>().SetKinematic(true);
    crate.AddComponent<engine::BoxCollider>();
    crate.transform().SetPosition({0, 0.5f, 0});
    Frames(5);
    EXPECT_EQ(near.state, EnemyState::Patrol) << "only what the enemies can see sets it off";
    world->Destroy(&crate);

    PlacePlayer({0, 0.5f, 0});
    Frames(3);
    EXPECT_EQ(near.state, EnemyState::Alert);
    // The alert points at the zone's own position, not at the character, who stands at height 0.5.
    EXPECT_EQ(near.GetAlertTarget(), glm::vec3(0));
    EXPECT_EQ(far.state, EnemyState::Patrol) << "25 is beyond its range of 20";
    EXPECT_EQ(chasing.state, EnemyState::Chase);
    EXPECT_LT(noise.timer, 0.0f);

    // Put back by hand so that a second alert would show. The character then leaves and returns,
    // which makes a fresh entry; the few frames between take about 0.1 s, far less than the
    // cooldown.
    near.ChangeState(EnemyState::Patrol);
    PlacePlayer({0, 0, 100});
    Frames(3);
    PlacePlayer({0, 0.5f, 0});
    Frames(3);
    EXPECT_EQ(near.state, EnemyState::Patrol) << "quiet within its 4 s";
}

}  // namespace

namespace {

class EnemyListener : public testing_support::EnemyArena {};

TEST_F(EnemyListener, ATouchingCharacterIsStruckAgainAfterEachHoldAndTheAlertShowsItsMarkForASecond) {
    game::Enemy& e = Spawn("Melee", {0, 0, 0});
    Frames(2);
    PlacePlayer({0, 0, 3});
    Frames(1);
    engine::GameObject* mark = world->Find("Exclama");
    ASSERT_NE(mark, nullptr) << "the alert shows its mark";
    EXPECT_NEAR(mark->transform().position().y, 2.0f, 1e-4f);
    // With the frame already run this makes 62 frames, just over one second at 60 a second.
    Frames(61);
    EXPECT_EQ(world->Find("Exclama"), nullptr) << "and the mark goes after a second";

    // Measured from where the enemy is now, since it may have moved during the second that passed.
    PlacePlayer(e.transform().position() + e.transform().forward() * 0.85f);
    // A hold ends and the next strike starts within one frame, so count the restarts of the
    // hold's clock, from the first one on.
    float last = e.GetShootTime();
    // Each call compares the clock with the previous call's value and then stores it, so it must
    // be called once per frame; a second call in the same frame would find no restart.
    auto restarted = [&] {
        const bool r = e.IsShooting() && e.GetShootTime() < last;
        last = e.GetShootTime();
        return r;
    };
    ASSERT_TRUE(RunUntil(restarted, 0.5f));
    auto* soldier = player().GetComponent<game::MoveController>();
    // Read just as a strike has begun, so the 48 frames that follow span two whole holds of 24
    // frames, and the health lost is that of two blows.
    const float hp = soldier->playerPro.Hp;
    int strikes = 0;
    for (int i = 0; i < 48; ++i) {  // 0.8 s
        Frames(1);
        strikes += restarted();
    }
    EXPECT_EQ(strikes, 2) << "a strike every 0.4 s, the pistol row's hold";
    // Each blow lands at its clip's hit event with the enemy damage of the pistol row.
    EXPECT_FLOAT_EQ(hp - soldier->playerPro.Hp, 2.0f * e.EnemyDamage());
    EXPECT_TRUE(e.IsShooting());
    EXPECT_LT(glm::distance(e.transform().position(), player().transform().position()), 1.0f);
}

}  // namespace
