// Triggers: entered once per entry by dynamic and kinematic bodies, never blocking, riding on
// bodies, and colliders switched to triggers and back.
#include <gtest/gtest.h>

#include "unit/physics/PhysicsScene.h"
#include "game/core/Layers.h"

namespace {

using engine::GameObject;
using engine::RigidBody;
using physics_test::ContactLog;
using physics_test::PhysicsTest;
using Kinds = std::vector<std::string>;

class Triggers : public PhysicsTest {
protected:
    // A noise zone: a static trigger on the default layer.
    GameObject& Zone(const glm::vec3& position) {
        GameObject& zone = Box("Zone", position, {2, 2, 2}, game::Layer::Default);
        zone.GetComponent<engine::BoxCollider>()->isTrigger = true;
        Log(zone);
        return zone;
    }
};

class Entrants : public Triggers, public ::testing::WithParamInterface<bool> {};

// The character walks through (dynamic); an enemy driven by its agent walks through (kinematic,
// moved by its transform). Each entry is reported once, to both sides, and nothing is blocked.
TEST_P(Entrants, EnterAStaticTriggerOncePerEntry) {
    const bool kinematic = GetParam();
    GameObject& zone = Zone({0, 0, 0});
    GameObject& walker = Ball("Walker", {-4, 0, 0}, 0.4f, kinematic ? game::Layer::Enemy : game::Layer::Player);
    RigidBody& body = Body(walker);
    body.SetKinematic(kinematic);
    auto walk = [&](float speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            if (kinematic)
                walker.transform().Translate({speed * engine::Time::kFixedStep, 0, 0});
            else
                body.SetVelocity({speed, 0, 0});
            Step();
        }
    };
    walk(5, 80);  // through and out the other side
    EXPECT_GT(walker.transform().position().x, 3) << "a trigger never blocks";
    EXPECT_EQ(Log(walker).Kinds(), (Kinds{"enter:Zone"}));
    EXPECT_EQ(Log(zone).Kinds(), (Kinds{"enter:Walker"}));
    walk(-5, 80);  // and back again
    EXPECT_EQ(Log(walker).Kinds(), (Kinds{"enter:Zone", "enter:Zone"}));
    EXPECT_EQ(Log(zone).Count("enter"), 2);
}

INSTANTIATE_TEST_SUITE_P(DynamicAndKinematic, Entrants, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "kinematic" : "dynamic"; });

TEST_F(Triggers, OnlyLayersThatCollideEnter) {
    GameObject& zone = Zone({0, 0, 0});
    GameObject& bullet = Ball("Bullet", {-1.5f, 0, 0}, 0.1f, game::Layer::PlayerBullet);
    GameObject& effect = Ball("Effect", {1.5f, 0, 0}, 0.3f, game::Layer::Player);
    effect.SetTag("FX");
    Body(bullet).SetVelocity({5, 0, 0});
    Body(effect).SetVelocity({-5, 0, 0});
    Step(20);
    EXPECT_TRUE(Log(zone).events.empty());
    EXPECT_TRUE(Log(bullet).events.empty());
    EXPECT_TRUE(Log(effect).events.empty()) << "effects collide with nothing";
}

// A homing coin is a body whose collider became a trigger: it flies through walls, "entering"
// them, and never meets its own body.
TEST_F(Triggers, ATriggerOnABodyEntersStaticGeometryAndNotItsOwnBody) {
    GameObject& wall = Box("Wall", {2, 0, 0}, {0.5f, 4, 4});
    Log(wall);
    GameObject& coin = Ball("Coin", {0, 0, 0}, 0.2f, game::Layer::Pickup);
    auto& pull = coin.AddComponent<engine::SphereCollider>();
    pull.radius = 0.6f;
    pull.SetTrigger(true);
    Body(coin).SetVelocity({5, 0, 0});
    Step(40);
    EXPECT_LT(coin.transform().position().x, 2) << "its solid collider is stopped by the wall";
    ASSERT_GE(Log(coin).events.size(), 2u);
    EXPECT_EQ(Log(coin).Kinds()[0], "enter:Wall") << "the wider trigger gets there first";
    EXPECT_EQ(Log(coin).Kinds()[1], "begin:Wall");
    EXPECT_EQ(Log(coin).Count("enter"), 1) << "the trigger never enters its own body";
    ASSERT_GE(Log(wall).events.size(), 2u);
    EXPECT_EQ(Log(wall).Kinds()[0], "enter:Coin");
    EXPECT_EQ(Log(wall).Kinds()[1], "begin:Coin");

    coin.GetComponent<engine::SphereCollider>()->SetTrigger(true);
    Body(coin).SetVelocity({5, 0, 0});
    Step(40);
    EXPECT_GT(coin.transform().position().x, 3) << "all trigger now, it flies through";
    EXPECT_EQ(Log(coin).Count("end"), 1) << "its contact ended, once";
    EXPECT_EQ(Log(coin).Count("begin"), 1);
}

// A ball rests on a lid over the ground; the lid turns into a trigger and back.
TEST_F(Triggers, SwitchingAColliderToATriggerAndBack) {
    physics.SetGravity({0, -25, 0});
    Ground();
    GameObject& lid = Box("Lid", {0, 1.5f, 0}, {4, 1, 4});
    Log(lid);
    GameObject& ball = Ball("Ball", {0, 2.25f, 0}, 0.25f, game::Layer::Player, true);
    Step(5);
    ASSERT_EQ(Log(ball).Kinds(), (Kinds{"begin:Lid"}));

    auto& box = *lid.GetComponent<engine::BoxCollider>();
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 3.5f, hit, engine::kAllLayers, &ball));
    box.SetTrigger(true);
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 3.5f, hit, engine::kAllLayers, &ball))
        << "queries skip it at once";
    Step(30);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f) << "it fell through onto the ground";
    EXPECT_EQ(Log(ball).Kinds(), (Kinds{"begin:Lid", "end:Lid", "enter:Lid", "begin:Ground"}));
    EXPECT_EQ(Log(lid).Kinds(), (Kinds{"begin:Ball", "end:Ball", "enter:Ball"}));

    box.SetTrigger(false);
    ball.transform().SetPosition({0, 2.25f, 0});
    Step(5);
    EXPECT_NEAR(ball.transform().position().y, 2.25f, 0.02f) << "solid again, it holds the ball";
    EXPECT_EQ(Log(ball).Kinds().back(), "begin:Lid");
}

}  // namespace
