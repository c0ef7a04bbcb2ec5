// Enemy behaviour: patrol kinds, alerts, chase with memory, confusion, and the speeds.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "unit/enemies/EnemyArena.h"

namespace {

using game::Enemy;
using game::EnemyPatrolType;
using game::EnemyState;

// Drives enemies spawned in the arena through simulated frames and checks what they decide: state,
// patrol index, move target, speed and timers. A test sets the scene by moving the player or by
// calling in directly with alerts, hits or pauses, advances time with Frames or RunUntil, then
// reads the enemy back. Default frames are a sixtieth of a second, so the frame counts are chosen
// to land just before or just after a timed change. The two helpers make patrol points and record
// the stops along a path.
class EnemyBehaviour : public testing_support::EnemyArena {
protected:
    engine::GameObject& Point(const char* name, const glm::vec3& p) {
        engine::GameObject& o = world->CreateObject(name);
        o.transform().SetPosition(p);
        return o;
    }
    // The patrol indexes the enemy stops at, in order, over `seconds`.
    std::vector<int> StopsOver(Enemy& e, float seconds) {
        std::vector<int> stops;
        // Starting from the current flag keeps a pause already under way from counting as a new
        // stop.
        bool was = e.IsWaiting();
        // The predicate never returns true, so the run lasts the whole time, and an index is
        // recorded only on the frame waiting begins.
        RunUntil([&] {
            if (e.IsWaiting() && !was) stops.push_back(e.GetPatrolIndex());
            was = e.IsWaiting();
            return false;
        }, seconds);
        return stops;
    }
};

TEST_F(EnemyBehaviour, PatrolKindsWalkTheirPathsInOrderPausingAtEachPoint) {
    struct Case {
        EnemyPatrolType type;
        std::vector<int> stops;  // 0 is the start, 1 is A, 2 is B
    };
    // Rewind turns round at either end, so 2 is followed by 1 and 0, while Loop goes from 2
    // straight back to the start.
    const Case cases[] = {
        {EnemyPatrolType::Rewind, {1, 2, 1, 0, 1}},
        {EnemyPatrolType::Loop, {1, 2, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        engine::GameObject& a = Point("A", {3, 0, 0});
        engine::GameObject& b = Point("B", {3, 0, 3});
        Enemy& e = Spawn("Melee", {0, 0, 0}, 90, [&](engine::GameObject& o) {
            auto* en = o.GetComponent<Enemy>();
            en->type = c.type;
            en->patrol_path = {&a, &b};
        });
        EXPECT_EQ(e.GetPatrolIndex(), 1) << "the walk begins at the first patrol point";
        std::vector<int> stops = StopsOver(e, 22);
        // The time may allow more stops than are listed, so extras are cut. Too few stops still
        // fail, because the shorter list differs.
        stops.resize(std::min(stops.size(), c.stops.size()));
        EXPECT_EQ(stops, c.stops) << "patrol kind " << static_cast<int>(c.type);
        EXPECT_EQ(e.state, EnemyState::Patrol);
        world->Destroy(e.gameObject().parent());
        world->Destroy(&a);
        world->Destroy(&b);
        Frames(1);
    }
}

TEST_F(EnemyBehaviour, AFacingOnlyEnemyPushedAwayWalksHomeThenFacesItsPoint) {
    engine::GameObject& a = Point("A", {-4, 0, 0});
    Enemy& e = Spawn("Melee", {0, 0, 0}, 0, [&](engine::GameObject& o) {
        auto* en = o.GetComponent<Enemy>();
        en->type = EnemyPatrolType::FacingOnly;
        en->patrol_path = {&a};
    });
    // The walking kinds keep the start at index 0 and A at 1; here A is the only entry.
    ASSERT_EQ(e.GetPatrolPoints().size(), 1u) << "a facing enemy's path holds only its points";
    Frames(2);
    e.gameObject().transform().SetPosition({2, 0, 0});
    Frames(1);
    EXPECT_EQ(e.GetMoveTarget(), e.GetStartPosition()) << "pushed 2 away it heads home";
    // Waiting marks the arrival, so position and facing are read only after the walk home.
    ASSERT_TRUE(RunUntil([&] { return e.IsWaiting(); }, 6));
    EXPECT_LT(glm::distance(e.transform().position(), e.GetStartPosition()), 0.6f);
    EXPECT_GT(glm::dot(e.transform().forward(), glm::vec3(-1, 0, 0)), 0.99f);
}

TEST_F(EnemyBehaviour, AnAlertTurnsForASecondThenWalksAndIsIgnoredWhileChasing) {
    Enemy& e = Spawn("Pistol", {0, 0, 0});
    Frames(2);
    const glm::vec3 spot{6, 0, 0};
    e.Alert(spot);
    EXPECT_EQ(e.state, EnemyState::Alert);
    Frames(54);  // 0.9 s
    EXPECT_LT(glm::distance(e.transform().position(), glm::vec3(0)), 0.05f) << "the first second only turns";
    EXPECT_GT(glm::dot(e.transform().forward(), glm::vec3(1, 0, 0)), 0.95f);
    // That makes 1.9 s since the alert: about 0.9 s of walking at speed 2, at most 1.8 units, so
    // 0.5 leaves room for getting up to speed.
    Frames(60);
    EXPECT_GT(e.transform().position().x, 0.5f) << "then it walks to the point";
    EXPECT_NEAR(e.GetSpeed(), 2.0f, 1e-5f) << "at walking speed";

    e.Follow(&player());
    // This alert points the opposite way, so a chaser that accepted it would show a changed alert
    // target.
    e.Alert({-6, 0, 0});
    EXPECT_EQ(e.state, EnemyState::Chase);
    EXPECT_EQ(e.GetAlertTarget(), spot);
    EXPECT_NEAR(e.run_speed, 3.0f, 1e-5f) << "the template's 4 becomes 3";
}

TEST_F(EnemyBehaviour, AChaserKeepsTrackOfTheTruePositionForItsMemoryThenHeadsForTheLastKnownPoint) {
    // Slow, so that it stays out of sight of the target for the whole test.
    Enemy& e = Spawn("Melee", {0, 0, 0}, 0, [](engine::GameObject& o) { o.GetComponent<Enemy>()->run_speed = 1; });
    Frames(2);
    PlacePlayer({0, 0, 30});  // beyond the melee enemy's sight of 12
    e.GetComponent<game::EnemyVision>()->Chase(target);
    // 45 frames are 0.75 s, past the half second after which the unseen target is dropped but well
    // inside the 4 s memory.
    Frames(45);
    ASSERT_FALSE(e.follow_target) << "half a second into the chase the unseen target is dropped";
    PlacePlayer({10, 0, 30});
    Frames(2);
    EXPECT_EQ(e.GetLastSeenPosition(), glm::vec3(10, 0, 30)) << "within 4 s the true position is still known";
    EXPECT_EQ(e.GetMoveTarget(), glm::vec3(10, 0, 30));
    Frames(240);  // past 4 s since the target was dropped
    // The jump to the other side tells the cases apart: an enemy still tracking would report x of
    // -10, not 10.
    PlacePlayer({-10, 0, 30});
    Frames(2);
    EXPECT_EQ(e.state, EnemyState::Chase);
    EXPECT_EQ(e.GetLastSeenPosition(), glm::vec3(10, 0, 30)) << "after the memory the last known point stays";
    EXPECT_EQ(e.GetMoveTarget(), glm::vec3(10, 0, 30));
}

TEST_F(EnemyBehaviour, AConfusedEnemyStepsOneUnitAtRandomEveryWaitAtSpeedOne) {
    Enemy& e = Spawn("Melee", {0, 0, 0});
    Frames(2);
    e.ChangeState(EnemyState::Confused);
    const glm::vec3 before = e.transform().position();
    // A standing enemy may have its own position as target, so a real step needs both a different
    // target and an order. The limit of 1.2 s sits just above the one-second wait.
    ASSERT_TRUE(RunUntil([&] { return e.GetMoveTarget() != e.GetRigidBody()->position() && e.HasMoveOrder(); }, 1.2f));
    EXPECT_NEAR(e.GetSpeed(), 1.0f, 1e-6f);
    const glm::vec3 lookAt = e.GetAlertTarget();
    // Height is left out, so only the length of the step along the floor is measured.
    EXPECT_NEAR(glm::distance(glm::vec3(lookAt.x, 0, lookAt.z), glm::vec3(before.x, 0, before.z)), 1.0f, 0.05f);
    EXPECT_GT(e.GetStateTimer(), 1.0f) << "not before alert_wait_time";
}

TEST_F(EnemyBehaviour, PauseStopsAllWorkAndADeadEnemyStaysStillAfterUnPause) {
    Enemy& e = Spawn("Melee", {0, 0, 0});
    Frames(2);
    e.Alert({5, 0, 0});
    e.Pause();
    EXPECT_FALSE(e.GetNavAgent()->enabled());
    Frames(120);
    // Two seconds have passed since the alert, so a timer still near zero shows it did not run
    // while paused.
    EXPECT_LT(e.GetStateTimer(), 0.05f);
    e.UnPause();
    EXPECT_TRUE(e.GetNavAgent()->enabled());
    e.Hit(100000);
    // UnPause switches a living enemy's agent back on, so the pair is repeated after the killing
    // hit to check that the body does not set off.
    e.Pause();
    e.UnPause();
    const glm::vec3 at = e.transform().position();
    Frames(60);
    EXPECT_LT(glm::distance(e.transform().position(), at), 0.05f);
}

// An enemy standing on its spot, nose to a wall: the ground probe is cast each step, the front
// probe, which could only stop a move, is not (it would test the wall each step too).
TEST_F(EnemyBehaviour, AnEnemyStandingStillProbesOnlyTheGroundUnderIt) {
    Enemy& e = Spawn("Pistol", {0, 0, 0});
    // The wall is 0.2 thick and centred at 0.9, so its near face is 0.8 ahead.
    Wall({0, 1.5f, 0.9f}, {4, 3, 0.2f});
    Frames(5);
    ASSERT_EQ(e.state, EnemyState::Patrol);
    ASSERT_EQ(e.GetMove(), glm::vec3(0)) << "it stands";
    const engine::PhysicsWorld& physics = *world->physics();
    const uint64_t before = physics.queryShapeTestCount();
    // Frames of 0.02 s give one physics step each; 30 default frames would hold only 25 steps. A
    // front probe meeting the wall would add its own tests to the 30 expected.
    Frames(30, 0.02f);  // a physics step each
    EXPECT_EQ(physics.queryShapeTestCount() - before, 30u) << "the floor under it, once a step";
    EXPECT_LT(glm::length(e.transform().position()), 0.05f);
}

TEST_F(EnemyBehaviour, QueriesFindTheNearestStrictlyWithinRange) {
    Enemy& a = Spawn("Melee", {2, 0, 0});
    Enemy& b = Spawn("Melee", {4, 0, 0});
    EXPECT_EQ(Enemy::GetNearest({0, 0, 0}, 10), &a);
    // The nearer enemy stands exactly 2 away, so an inclusive comparison would return it.
    EXPECT_EQ(Enemy::GetNearest({0, 0, 0}, 2), nullptr) << "strictly closer than the range";
    // Both stand 1 away from the middle, and comparing vectors also fixes their order.
    EXPECT_EQ(Enemy::GetAllInRange({3, 0, 0}, 1.5f), (std::vector<Enemy*>{&a, &b}));
    const size_t before = Enemy::GetAll().size();
    world->Destroy(b.gameObject().parent());
    // The registry is read a frame after the Destroy call, and b must not be used from here on.
    Frames(1);
    EXPECT_EQ(Enemy::GetAll().size(), before - 1) << "a destroyed enemy leaves the registry";
}

}  // namespace
