// The navigation agent on a headless world: how long a walk takes, turning, walking round walls
// and up ramps on the surface, stopping, standing while disabled or paused, failing plans, a
// replaced mesh, and the navigation module's hold on its agents.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "unit/navigation/NavLevels.h"

using engine::NavBox;
using engine::NavigationWorld;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::World;
using namespace navtest;

namespace {

// Seconds of game time in each frame. The expected speeds, angles and times below are worked out
// from it, so another value moves them all.
constexpr float kStep = 0.02f;

// Heading about y: 0 when facing +z and growing toward +x, so a forward of (1, 0, 0) gives
// atan2(1, 0), which is 90 degrees.
float YawDegrees(const engine::Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Holds one world with its navigation module and, unless a test replaces it, a flat floor 20 by 20
// with its top at y = 0. Agents are made through MakeAgent and move only when a test runs
// world.Frame, so every step is counted by the test.
class Agent : public ::testing::Test {
protected:
    void SetUp() override { UseLevel({Floor(-10, -10, 10, 10)}); }

    // Can be called again in the middle of a test, which swaps the mesh under agents that are
    // already walking. The built mesh is moved into the navigation module.
    void UseLevel(const std::vector<NavBox>& boxes) {
        auto mesh = NavMesh::Build(boxes);
        ASSERT_TRUE(mesh.ok()) << mesh.error();
        nav.SetNavMesh(std::move(mesh.value()));
    }
    // The position is set before the component is added, so the agent never exists anywhere but at
    // its start. The reference holds until the object is destroyed.
    NavMeshAgent& MakeAgent(const glm::vec3& at) {
        engine::GameObject& o = world.CreateObject("Walker");
        o.transform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }
    // Frames of one step each until the agent has no path; the game seconds that took.
    float WalkToTheEnd(NavMeshAgent& agent, float limitSeconds = 20) {
        // The limit keeps an agent that never arrives from hanging the test: 20 seconds at 0.02 a
        // step is about 1000 frames. Running into it is not reported here, so callers check
        // hasPath or the returned time.
        int steps = 0;
        while (agent.hasPath() && steps * kStep < limitSeconds) {
            world.Frame(kStep);
            ++steps;
        }
        return steps * kStep;
    }
    glm::vec3 At(const NavMeshAgent& agent) const {
        return agent.gameObject().transform().position();
    }

    // The world must be declared before the navigation module: members are built in this order and
    // destroyed in reverse, so the module always has a living world.
    World world{engine::WorldSettings{}};
    NavigationWorld nav{world};
};

TEST_F(Agent, ArrivesInAboutDistanceOverSpeedAndStandsAtTheTarget) {
    struct Case {
        float speed, acceleration;
        float extraSeconds;  // what speeding up and braking add
    };
    // Speeding up from rest takes speed / acceleration seconds and covers only half the distance
    // of full speed, which loses half that time; braking loses the other half. For 3.5 and 8 that
    // is 0.44 s on top of 12 / 3.5 = 3.43 s. An acceleration of 0 means full speed at once, so
    // nothing is added.
    for (const Case& c : {Case{3.5f, 8, 3.5f / 8}, Case{2, 0, 0}, Case{6, 30, 6.0f / 30}}) {
        SCOPED_TRACE(testing::Message()
                     << "speed " << c.speed << " acceleration " << c.acceleration);
        NavMeshAgent& agent = MakeAgent({-6, 0, -2});
        agent.SetSpeed(c.speed);
        agent.acceleration = c.acceleration;
        const glm::vec3 target(6, 0, -2);
        ASSERT_TRUE(agent.SetDestination(target));
        EXPECT_TRUE(agent.hasPath());
        EXPECT_NEAR(agent.remainingDistance(), 12, 0.01f);

        world.Frame(kStep);
        if (c.acceleration > 0) {
            // One step from rest gives acceleration times step, so 8 * 0.02 = 0.16.
            EXPECT_NEAR(glm::length(agent.velocity()), c.acceleration * kStep, 1e-3f)
                << "from rest";
        }
        // The frame run above already belongs to the walk, so its step is added to the time.
        const float seconds = kStep + WalkToTheEnd(agent);
        // Steps see the speed at their end and the last 5 cm are closed at once: a few steps
        // quicker.
        EXPECT_NEAR(seconds, 12 / c.speed + c.extraSeconds, 0.15f);
        EXPECT_GT(seconds, 12 / c.speed - 2 * kStep) << "never faster than its speed";

        EXPECT_FALSE(agent.hasPath());
        EXPECT_LT(glm::distance(At(agent), target), 1e-4f);
        EXPECT_EQ(agent.velocity(), glm::vec3(0));
        EXPECT_EQ(agent.remainingDistance(), 0);
        for (int i = 0; i < 5; ++i) world.Frame(kStep);
        EXPECT_LT(glm::distance(At(agent), target), 1e-4f) << "it stays where it stopped";
        // Removed so that the next case has the floor to itself.
        world.Destroy(&agent.gameObject());
    }
}

// Turning and walking are separate: the velocity points along the path from the first frame, while
// the heading follows at no more than the angular speed.
TEST_F(Agent, TurnsTowardItsMotionAtItsAngularSpeed) {
    NavMeshAgent& agent = MakeAgent({-8, 0, 0});  // facing +z, walking toward +x
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    for (int i = 0; i < 10; ++i) world.Frame(kStep);
    // Ten steps are 0.2 s, so 24 of the 90 degrees are done.
    EXPECT_NEAR(YawDegrees(agent.transform()), 120 * 10 * kStep, 0.01f)
        << "120 degrees a second, no more";
    EXPECT_NEAR(agent.velocity().z, 0, 1e-4f) << "it walks while it turns";
    EXPECT_GT(agent.velocity().x, 0);
    // The full quarter turn takes 0.75 s, or 37.5 steps. With these it has had 50, so it must have
    // stopped at 90 without overshooting.
    for (int i = 0; i < 40; ++i) world.Frame(kStep);
    EXPECT_NEAR(YawDegrees(agent.transform()), 90, 0.01f);
    const glm::vec3 up = agent.transform().up();
    EXPECT_NEAR(up.y, 1, 1e-5f) << "turned about y only";

    // Sent toward +z it turns back the shorter way.
    ASSERT_TRUE(agent.SetDestination(At(agent) + glm::vec3(0, 0, 6)));
    world.Frame(kStep);
    // The shorter way takes one step of 2.4 degrees down to 87.6; turning the long way round would
    // show 92.4.
    EXPECT_NEAR(YawDegrees(agent.transform()), 90 - 120 * kStep, 0.01f);
}

TEST_F(Agent, WalksThroughTheGapAndNeverIntoTheWall) {
    // The two walls leave x from -1 to 1 open. Start and target share x = -5 on opposite sides, so
    // the straight line between them is blocked and the path has to bend through the opening.
    const NavBox left = Block(-10, -0.5f, -1, 0.5f), right = Block(1, -0.5f, 10, 0.5f);
    UseLevel({Floor(-10, -10, 10, 10), left, right});
    NavMeshAgent& agent = MakeAgent({-5, 0, -5});
    const glm::vec3 target(-5, 0, 5);
    ASSERT_TRUE(agent.SetDestination(target));
    EXPECT_NEAR(agent.remainingDistance(), nav.navMesh()->PathLength(At(agent), target), 1e-3f);
    EXPECT_LT(std::abs(agent.steeringTarget().x), 1.0f) << "the first corner is at the gap";

    int steps = 0;
    while (agent.hasPath() && steps < 1000) {
        // Must be read before the frame, because it foretells where the coming step will end.
        const glm::vec3 predicted = agent.nextPosition();
        world.Frame(kStep);
        ++steps;
        const glm::vec3 p = At(agent);
        EXPECT_LT(glm::distance(p, predicted), 1e-5f) << "next position is where the step put it";
        // The walls are grown by 0.1 here, so the agent has to keep that much distance and not
        // merely stay outside them.
        EXPECT_FALSE(OnFootprint(left, p, 0.1f) || OnFootprint(right, p, 0.1f))
            << "at " << p.x << ", " << p.z;
        EXPECT_NEAR(p.y, 0, 1e-4f);
    }
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(glm::distance(At(agent), target), 1e-4f);
    EXPECT_EQ(agent.nextPosition(), At(agent)) << "with no path it stays put";
}

TEST_F(Agent, ClimbsTheRampOnItsSurface) {
    // A rise of 1.5 at 20 degrees needs a run of about 4.12, so the ramp starts near z = 0.88 and
    // meets the platform's edge at z = 5.
    const Ramp ramp = RampUpTo(0, 5, 1.5f, 20, 2);
    UseLevel({Floor(-10, -10, 10, 20), Platform(-3, 5, 3, 11, 1.5f), ramp.Box()});
    NavMeshAgent& agent = MakeAgent({0, 0, -5});
    ASSERT_TRUE(agent.SetDestination({0, 1.5f, 8}));
    while (agent.hasPath()) {
        world.Frame(kStep);
        const glm::vec3 p = At(agent);
        ASSERT_LT(std::abs(p.x), 1.0f);
        // The expected height is the highest face at that z. At z = 3 the ramp gives about 0.77
        // against the floor's 0. Away from the ramp TopAt is minus infinity, so the floor or the
        // platform wins.
        const float surface = std::max(p.z >= 5 ? 1.5f : 0.0f, ramp.TopAt(p.z));
        EXPECT_NEAR(p.y, surface, 2e-3f) << "at z " << p.z;
    }
    EXPECT_NEAR(At(agent).y, 1.5f, 1e-3f);
    EXPECT_NEAR(At(agent).z, 8, 1e-3f);
}

TEST_F(Agent, StopsAtItsStoppingDistance) {
    struct Case {
        float stoppingDistance;
        float endsShortBy;
    };
    // A stopping distance of 0.03 still ends on the target because it is smaller than the last 5
    // cm, which are closed in one go. With 1.5 the agent stops at x = 3.5.
    for (const Case& c : {Case{0, 0}, Case{0.03f, 0}, Case{1.5f, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << "stopping distance " << c.stoppingDistance);
        NavMeshAgent& agent = MakeAgent({-5, 0, 3});
        agent.stoppingDistance = c.stoppingDistance;
        ASSERT_TRUE(agent.SetDestination({5, 0, 3}));
        WalkToTheEnd(agent);
        EXPECT_FALSE(agent.hasPath());
        EXPECT_NEAR(5 - At(agent).x, c.endsShortBy, 1e-3f);
        world.Destroy(&agent.gameObject());
    }
}

// Both ways of halting keep the path, so the agent walks on without a new SetDestination.
// Disabling also drops its speed to zero.
TEST_F(Agent, StandsWhileDisabledOrPausedAndWalksOnAfter) {
    NavMeshAgent& agent = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    for (int i = 0; i < 10; ++i) world.Frame(kStep);
    glm::vec3 held = At(agent);

    agent.SetEnabled(false);
    for (int i = 0; i < 20; ++i) world.Frame(kStep);
    EXPECT_EQ(At(agent), held);
    EXPECT_TRUE(agent.hasPath()) << "a disabled agent keeps its path";
    EXPECT_EQ(agent.velocity(), glm::vec3(0));
    EXPECT_EQ(agent.nextPosition(), held);
    agent.SetEnabled(true);
    world.Frame(kStep);
    // From rest, one step reaches 0.16 and moves 0.0032. Had the 1.6 gained in the first ten
    // frames been kept, it would have moved about 0.035.
    EXPECT_NEAR(At(agent).x - held.x, 8 * kStep * kStep, 1e-4f) << "from rest again";

    held = At(agent);
    world.time().timeScale = 0;
    for (int i = 0; i < 20; ++i) world.Frame(kStep);
    EXPECT_EQ(At(agent), held);
    world.time().timeScale = 1;
    EXPECT_LT(WalkToTheEnd(agent), 10.0f);
    EXPECT_LT(glm::distance(At(agent), glm::vec3(8, 0, 0)), 1e-4f);
}

TEST_F(Agent, AFirstPathMidFightTakesNothingFromTheHeap) {
    NavMeshAgent& agent = MakeAgent({-6, 0, -2});
    // Whatever is allocated while the agent is made and first shown falls before the count begins.
    world.Frame(kStep);  // made and shown, as the mini level's build does
    // The counter's setting is shared beyond this test, so it is remembered and put back
    // afterwards.
    const bool wasCounting = engine::AllocationCounter::counting();
    engine::AllocationCounter::SetCounting(true);
    const uint64_t before = engine::AllocationCounter::HeapAllocations();
    ASSERT_TRUE(agent.SetDestination({6, 0, 4}));
    // Taken before the expectation below, so that nothing the test framework allocates is counted.
    const uint64_t made = engine::AllocationCounter::HeapAllocations() - before;
    engine::AllocationCounter::SetCounting(wasCounting);
    EXPECT_EQ(made, 0u) << "the path's room is made with the agent";
}

TEST_F(Agent, PlansThatFailLeaveNoPath) {
    // The four blocks close off x and z from -3 to 3. The floor inside is still there, so the
    // origin fails because no way leads to it and not because it lacks ground.
    UseLevel({Floor(-10, -10, 10, 10), Block(-4, -4, 4, -3), Block(-4, 3, 4, 4),
              Block(-4, -3, -3, 3), Block(3, -3, 4, 3)});  // a closed room in the middle
    NavMeshAgent& agent = MakeAgent({-8, 0, -8});
    // A plan that succeeds comes first, so there is an old path for the failing one to clear. No
    // frame runs until all the plans are made, which is why the agent must still be exactly at its
    // start.
    ASSERT_TRUE(agent.SetDestination({8, 0, 8}));
    EXPECT_FALSE(agent.SetDestination({40, 0, 0})) << "off the mesh";
    EXPECT_FALSE(agent.hasPath()) << "the old path went with the failed plan";
    EXPECT_FALSE(agent.SetDestination({0, 0, 0})) << "inside the closed room";
    EXPECT_FALSE(agent.hasPath());
    for (int i = 0; i < 5; ++i) world.Frame(kStep);
    EXPECT_EQ(At(agent), glm::vec3(-8, 0, -8));

    NavMeshAgent& stranded = MakeAgent({40, 0, 0});
    EXPECT_FALSE(stranded.SetDestination({8, 0, 8})) << "the agent itself is off the mesh";

    nav.SetNavMesh(nullptr);
    EXPECT_FALSE(agent.SetDestination({8, 0, 8})) << "no mesh";

    // Navigation belongs to a world: the fixture's module serves only its own, so an agent in this
    // second world has nobody to plan for it.
    World other{engine::WorldSettings{}};
    NavMeshAgent& elsewhere = other.CreateObject("Walker").AddComponent<NavMeshAgent>();
    EXPECT_FALSE(elsewhere.SetDestination({1, 0, 1})) << "no navigation in that world";
}

TEST_F(Agent, ReplacingTheMeshReplansAndClearingItStops) {
    NavMeshAgent& agent = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    for (int i = 0; i < 10; ++i) world.Frame(kStep);
    // The next mini level's mesh has a wall across the straight way; the agent goes round it.
    const NavBox wall = Block(-1, -6, 1, 6);
    // SetDestination is not called again: the agent must keep its target and plan anew on the new
    // mesh. The wall spans z from -6 to 6, which leaves 4 of floor at either end to go round.
    UseLevel({Floor(-10, -10, 10, 10), wall});
    while (agent.hasPath()) {
        world.Frame(kStep);
        ASSERT_FALSE(OnFootprint(wall, At(agent)));
    }
    EXPECT_LT(glm::distance(At(agent), glm::vec3(8, 0, 0)), 1e-4f);

    ASSERT_TRUE(agent.SetDestination({-8, 0, 0}));
    world.Frame(kStep);
    const glm::vec3 held = At(agent);
    nav.SetNavMesh(nullptr);
    // The path is checked only after a frame has run without a mesh, and that frame must not move
    // the agent.
    world.Frame(kStep);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(At(agent), held);
}

TEST_F(Agent, NavigationTakesAgentsShownBeforeItAndLetsGoOfThemAndTheWorld) {
    // A world of its own is needed, since the fixture's already has its navigation module before
    // any agent is made.
    World fresh{engine::WorldSettings{}};
    engine::GameObject& early = fresh.CreateObject("Early");
    NavMeshAgent& agent = early.AddComponent<NavMeshAgent>();
    {
        // The module has to find agents that were there before it. It lives in an inner block so
        // that it ends before the world does, and the world must then have forgotten it.
        NavigationWorld later(fresh);
        EXPECT_EQ(fresh.navigation(), &later);
        EXPECT_EQ(later.agentCount(), 1u);
        auto mesh = NavMesh::Build(std::vector<NavBox>{Floor(-5, -5, 5, 5)});
        ASSERT_TRUE(mesh.ok());
        later.SetNavMesh(std::move(mesh.value()));
        ASSERT_TRUE(agent.SetDestination({3, 0, 0}));
        fresh.Frame(kStep);
        EXPECT_GT(early.transform().position().x, 0);

        fresh.Destroy(&early);
        // The agent leaves the list during Destroy itself, before another frame runs. From here on
        // the agent reference must not be used.
        EXPECT_EQ(later.agentCount(), 0u);
        fresh.Frame(kStep);  // would step a freed agent if it had stayed on the list
    }
    EXPECT_EQ(fresh.navigation(), nullptr);
    fresh.Frame(kStep);  // the module is no longer called
}

TEST_F(Agent, TemplateFieldsReachTheCopy) {
    auto t =
        engine::TemplateLoader::FromText(R"({"name":"Enemy","components":[{"type":"NavMeshAgent",
        "speed":5,"angularSpeed":360,"acceleration":12,"stoppingDistance":0.5,"radius":0.3}]})",
                                         "enemy.json", world.resources());
    ASSERT_TRUE(t.ok()) << t.error();
    engine::GameObject* copy = world.Instantiate(**t);
    const NavMeshAgent* agent = copy->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 5);
    EXPECT_EQ(agent->angularSpeed, 360);
    EXPECT_EQ(agent->acceleration, 12);
    EXPECT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_EQ(agent->radius, 0.3f);
    // Instantiating is enough to enter the copy with the navigation module; no frame has run yet.
    EXPECT_EQ(nav.agentCount(), 1u);
}

}  // namespace
