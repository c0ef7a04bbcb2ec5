// Contacts: one begin and one end per pair of colliders, what each side is told, fast bodies
// against thin walls, layers that pass through each other, colliders taken out while touching,
// and handlers that pool their own object.
#include <gtest/gtest.h>

#include "unit/physics/PhysicsScene.h"
#include "game/core/Layers.h"

namespace {

using engine::GameObject;
using engine::RigidBody;
using physics_test::ContactLog;
using physics_test::PhysicsTest;
using Kinds = std::vector<std::string>;

class Contacts : public PhysicsTest {
protected:
    void SetUp() override { physics.SetGravity({0, -25, 0}); }

    // A crate of 1 x 0.5 x 1 under gravity, logging its contacts.
    GameObject& Crate(const glm::vec3& position) {
        GameObject& crate = world.CreateObject("Crate");
        crate.SetLayer(game::Layer::Player);
        crate.transform().SetPosition(position);
        crate.AddComponent<engine::BoxCollider>().size = {1, 0.5f, 1};
        crate.AddComponent<RigidBody>().SetFreezeRotation(true);
        crate.AddComponent<ContactLog>();
        return crate;
    }
};

struct FastBodyCase {
    const char* shape;
    float speed;
};

class FastBodies : public Contacts, public ::testing::WithParamInterface<FastBodyCase> {};

TEST_P(FastBodies, AreStoppedByAThinWallAndReportOneBegin) {
    const FastBodyCase& c = GetParam();
    GameObject& wall = Box("Wall", {5, 0, 0}, {0.2f, 4, 4});
    Log(wall);
    GameObject& bullet = world.CreateObject("Bullet");
    bullet.SetLayer(game::Layer::PlayerBullet);
    // Placed so that, step by step, it would be just short of the wall and then past it.
    bullet.transform().SetPosition({0.5f, 0, 0});
    if (std::string(c.shape) == "sphere") {
        bullet.AddComponent<engine::SphereCollider>().radius = 0.1f;
    } else if (std::string(c.shape) == "capsule") {
        auto& capsule = bullet.AddComponent<engine::CapsuleCollider>();
        capsule.radius = 0.05f;
        capsule.height = 0.3f;
    } else {
        bullet.AddComponent<engine::BoxCollider>().size = glm::vec3(0.15f);
    }
    RigidBody& body = bullet.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetContinuous(true);
    body.SetVelocity({c.speed, 0, 0});
    Log(bullet);
    Step(30);
    EXPECT_LT(bullet.transform().position().x, 5.0f) << "it never passed the wall";
    EXPECT_LT(body.velocity().x, 0.5f) << "and was stopped";
    // Stopped, it may rest a hair away from the wall, which ends the contact.
    ASSERT_FALSE(Log(bullet).events.empty());
    EXPECT_EQ(Log(bullet).Kinds().front(), "begin:Wall");
    EXPECT_EQ(Log(bullet).Count("begin"), 1);
    EXPECT_EQ(Log(wall).Count("begin"), 1);
    EXPECT_EQ(Log(wall).events.front().other, "Bullet");
}

INSTANTIATE_TEST_SUITE_P(Shapes, FastBodies,
                         ::testing::Values(FastBodyCase{"sphere", 40}, FastBodyCase{"capsule", 40},
                                           FastBodyCase{"box", 40}, FastBodyCase{"sphere", 120}),
                         [](const auto& info) {
                             return std::string(info.param.shape) + std::to_string(int(info.param.speed));
                         });

TEST_F(Contacts, TouchingTwoFloorsAndLeavingOneLeavesOne) {
    GameObject& left = Box("Left", {-1, -0.5f, 0}, {2, 1, 2}, game::Layer::Ground);
    GameObject& right = Box("Right", {1, -0.5f, 0}, {2, 1, 2}, game::Layer::Ground);
    Log(left);
    Log(right);
    GameObject& crate = Crate({0, 0.3f, 0});
    Step(10);
    EXPECT_EQ(Log(crate).touching, 2);
    EXPECT_EQ(Log(crate).Count("begin"), 2) << "one begin per floor, however long it rests";

    crate.transform().SetPosition({1.2f, crate.transform().position().y, 0});
    Step(5);
    EXPECT_EQ(Log(crate).touching, 1);
    EXPECT_EQ(Log(crate).events.back().kind + ":" + Log(crate).events.back().other, "end:Left");
    EXPECT_EQ(Log(left).Kinds(), (Kinds{"begin:Crate", "end:Crate"}));
    EXPECT_EQ(Log(right).Kinds(), (Kinds{"begin:Crate"}));
}

TEST_F(Contacts, EndsComeInTheOrderThePairsBegan) {
    Box("Left", {-1, -0.5f, 0}, {2, 1, 2}, game::Layer::Ground);
    Box("Right", {1, -0.5f, 0}, {2, 1, 2}, game::Layer::Ground);
    GameObject& crate = Crate({0, 10, 0});
    auto place = [&](float x, float y) {
        crate.transform().SetPosition({x, y, 0});
        Body(crate).SetVelocity({0, 0, 0});
        Step(3);
    };
    for (std::string first : {"Left", "Right"}) {
        const std::string second = first == "Left" ? "Right" : "Left";
        place(first == "Left" ? -1.0f : 1.0f, 0.25f);
        place(0, 0.25f);  // now on both
        Log(crate).events.erase(Log(crate).events.begin(), Log(crate).events.end() - 2);
        place(0, 5);      // off both in one step
        EXPECT_EQ(Log(crate).Kinds(), (Kinds{"begin:" + first, "begin:" + second, "end:" + first, "end:" + second}));
        Log(crate).events.clear();
    }
}

TEST_F(Contacts, EachSideHearsTheOtherAndANormalPointingAtItself) {
    GameObject& ground = Ground();
    Log(ground);
    GameObject& ball = Ball("Ball", {-3, 0.3f, 0}, 0.25f, game::Layer::Player, true);
    // A body whose collider sits on a child: the child and the body both hear, and the other
    // side is told of the body.
    GameObject& crate = world.CreateObject("Crate");
    crate.SetLayer(game::Layer::Player);
    crate.transform().SetPosition({3, 1, 0});
    crate.AddComponent<RigidBody>().SetFreezeRotation(true);
    Log(crate);
    GameObject& part = Box("Part", {3, 0.5f, 0}, {1, 0.5f, 1}, game::Layer::Player, &crate);
    Log(part);
    Step(15);

    const ContactLog::Event& onBall = Log(ball).events.at(0);
    EXPECT_EQ(onBall.kind + ":" + onBall.other, "begin:Ground");
    EXPECT_NEAR(onBall.normal.y, 1, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(onBall.point.y, 0, 0.02f);
    EXPECT_NEAR(onBall.point.x, -3, 0.02f);
    EXPECT_EQ(Log(crate).Kinds(), (Kinds{"begin:Ground"}));
    EXPECT_EQ(Log(part).Kinds(), (Kinds{"begin:Ground"}));
    ASSERT_EQ(Log(ground).Kinds(), (Kinds{"begin:Ball", "begin:Crate"}));
    EXPECT_NEAR(Log(ground).events[0].normal.y, -1, 1e-3f) << "from the ball towards the ground";
    EXPECT_EQ(part.GetComponent<engine::BoxCollider>()->attachedBody(), crate.GetComponent<RigidBody>());
}

// A body of several parts: the part that touches hears the contact, whichever joined first.
TEST_F(Contacts, ThePartOfABodyOfSeveralThatTouchesHearsIt) {
    Box("Ledge", {2, -0.5f, 0}, {1, 1, 1}, game::Layer::Ground);
    GameObject& crate = world.CreateObject("Crate");
    crate.SetLayer(game::Layer::Player);
    crate.transform().SetPosition({1, 1, 0});
    GameObject& left = Box("Left", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, game::Layer::Player, &crate);
    GameObject& right = Box("Right", {2, 1, 0}, {0.5f, 0.5f, 0.5f}, game::Layer::Player, &crate);
    crate.AddComponent<RigidBody>().SetFreezeRotation(true);
    Log(left);
    Log(right);
    physics.SetGravity({0, -25, 0});
    Step(20);
    EXPECT_EQ(Log(right).Kinds(), (Kinds{"begin:Ledge"}));
    EXPECT_EQ(Log(left).Kinds(), (Kinds{})) << "above nothing";
}

// The end lift's blocking box is switched off while the character leans on it.
TEST_F(Contacts, AColliderTakenOutEndsItsContactsOnTheRemainingSide) {
    for (const char* how : {"disable", "deactivate", "destroy"}) {
        SCOPED_TRACE(how);
        GameObject& lid = Box("Lid", {0, -0.5f, 0}, {4, 1, 4});
        Log(lid);
        GameObject& ball = Ball("Ball", {0, 0.3f, 0}, 0.25f, game::Layer::Player, true);
        Step(10);
        ASSERT_EQ(Log(ball).touching, 1);
        const std::string what = how;
        if (what == "disable")
            lid.GetComponent<engine::BoxCollider>()->SetEnabled(false);
        else if (what == "deactivate")
            lid.SetActive(false);
        else
            world.Destroy(&lid);  // outside a frame: at once
        Step();
        // A destroyed lid is gone by the time its end is heard: the other reads none.
        EXPECT_EQ(Log(ball).Kinds(), (Kinds{"begin:Lid", what == "destroy" ? "end:<none>" : "end:Lid"}));
        EXPECT_EQ(Log(ball).touching, 0);
        // Even with the lid gone, the end says what was left: a character counting walls
        // and ramps by layer must be able to count this one down.
        EXPECT_EQ(Log(ball).events.front().layer, game::Layer::Wall);
        EXPECT_EQ(Log(ball).events.back().layer, game::Layer::Wall);
        if (what != "destroy") {
            EXPECT_EQ(Log(lid).Kinds(), (Kinds{"begin:Ball"})) << "the side taken out hears nothing";
        }
        Step(10);
        EXPECT_LT(ball.transform().position().y, 0) << "nothing holds the ball up";
        world.Destroy(&ball);
        if (what != "destroy") world.Destroy(&lid);
    }
}

// A volley's bullets going back to their pool between two steps: each side left behind hears
// its ends in the order the colliders were taken out, whatever order the pairs began in, and a
// collider taken out twice (switched off, then hidden) ends once.
TEST_F(Contacts, CollidersTakenOutInOneStepEndInTheOrderTheyWereTakenOut) {
    GameObject& left = Box("Left", {-1, -0.5f, 0}, {2, 1, 20}, game::Layer::Ground);
    GameObject& right = Box("Right", {1, -0.5f, 0}, {2, 1, 20}, game::Layer::Ground);
    // Each crate rests across both floors: two pairs each, begun in the order made.
    std::vector<GameObject*> crates;
    for (int i = 0; i < 4; ++i) {
        crates.push_back(&Crate({0, 0.3f, -4.5f + 3 * i}));
        crates.back()->SetName("Crate" + std::to_string(i));
    }
    Step(10);
    for (GameObject* c : crates) ASSERT_EQ(Log(*c).touching, 2) << c->name();
    Log(left).events.clear();
    Log(right).events.clear();

    crates[2]->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    crates[0]->SetActive(false);
    crates[2]->SetActive(false);
    world.Destroy(crates[3]);  // outside a frame: at once
    Step();
    const Kinds ends{"end:Crate2", "end:Crate0", "end:<none>"};
    EXPECT_EQ(Log(left).Kinds(), ends);
    EXPECT_EQ(Log(right).Kinds(), ends);
    EXPECT_EQ(Log(*crates[1]).touching, 2) << "the crate left in play keeps both";
    EXPECT_EQ(Log(*crates[0]).Count("end"), 0) << "a side taken out hears nothing";

    // Back in play, a pooled crate begins again and ends again.
    crates[0]->SetActive(true);
    Step(10);
    crates[0]->SetActive(false);
    Step();
    EXPECT_EQ(Log(left).Kinds(), (Kinds{"end:Crate2", "end:Crate0", "end:<none>", "begin:Crate0", "end:Crate0"}));
}

struct LayerCase {
    int mover;
    int obstacle;
    bool blocks;
    const char* tag = "Untagged";
};

class LayerPairs : public Contacts, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerPairs, CollideOnlyWhereTheMatrixSays) {
    const LayerCase& c = GetParam();
    GameObject& obstacle = Box("Obstacle", {2, 0, 0}, {1, 4, 4}, c.obstacle);
    obstacle.SetTag(c.tag);
    GameObject& mover = Ball("Mover", {0, 0, 0}, 0.25f, c.mover);
    Body(mover).SetVelocity({5, 0, 0});
    Step(40);
    const float x = mover.transform().position().x;
    if (c.blocks) {
        EXPECT_LT(x, 1.5f);
        ASSERT_FALSE(Log(mover).events.empty());
        EXPECT_EQ(Log(mover).Kinds().front(), "begin:Obstacle");
        EXPECT_EQ(Log(mover).Count("begin"), 1);
    } else {
        EXPECT_GT(x, 3.0f);
        EXPECT_TRUE(Log(mover).events.empty());
    }
}

using namespace game::Layer;
INSTANTIATE_TEST_SUITE_P(Matrix, LayerPairs,
                         ::testing::Values(LayerCase{PlayerBullet, Enemy, true}, LayerCase{PlayerBullet, Player, false},
                                           LayerCase{PlayerBullet, AirWall, false}, LayerCase{Player, AirWall, true},
                                           LayerCase{EnemyBullet, Cover, true}, LayerCase{Pickup, Enemy, false},
                                           LayerCase{Enemy, Default, true}, LayerCase{PlayerGrenade, Default, false},
                                           LayerCase{Player, Wall, false, "FX"}));

// A bullet is shown from its pool on the default layer, then given its side's layer.
TEST_F(Contacts, ALayerSetAfterShowingTakesEffect) {
    Box("Wall", {2, 0, 0}, {1, 4, 4}, game::Layer::Wall);
    GameObject& bullet = Ball("Bullet", {0, 0, 0}, 0.1f, game::Layer::Default);
    Step();
    bullet.SetLayer(game::Layer::EnemyBullet);
    Body(bullet).SetVelocity({5, 0, 0});
    Step(40);
    EXPECT_LT(bullet.transform().position().x, 1.5f);
    ASSERT_FALSE(Log(bullet).events.empty());
    EXPECT_EQ(Log(bullet).Kinds().front(), "begin:Wall");
}

class Pooling : public Contacts, public ::testing::WithParamInterface<bool> {};

// A crate that lands on two floors at once goes back to its pool at the first begin it hears;
// with the parameter it is taken out of the pool again at once, inside the same handler, as a
// gun reuses a bullet. Either way its old life hears nothing more.
TEST_P(Pooling, AHandlerThatPoolsItsObjectGetsNoneOfItsRemainingEvents) {
    const bool retake = GetParam();
    GameObject& left = Box("Left", {-1, -0.5f, 0}, {2, 1, 2}, game::Layer::Ground);
    GameObject& right = Box("Right", {1, -0.5f, 0}, {2, 1, 2}, game::Layer::Ground);
    Log(left);
    Log(right);
    // The body first, so that hiding it ends its collider's pairs before the collider goes.
    GameObject& crate = world.CreateObject("Crate");
    crate.SetLayer(game::Layer::Player);
    crate.transform().SetPosition({0, 0.25f, 0});
    crate.AddComponent<RigidBody>().SetFreezeRotation(true);
    crate.AddComponent<engine::BoxCollider>().size = {1, 0.5f, 1};
    ContactLog& first = crate.AddComponent<ContactLog>();
    ContactLog& second = crate.AddComponent<ContactLog>();
    bool pooled = false;
    first.react = [&](ContactLog&, const ContactLog::Event& e) {
        if (e.kind != "begin" || pooled) return;
        pooled = true;
        crate.SetActive(false);
        if (retake) {
            crate.SetActive(true);
            crate.transform().SetPosition({0, 10, 0});
        }
    };
    for (int i = 0; i < 5 && !pooled; ++i) Step();
    ASSERT_TRUE(pooled);
    EXPECT_EQ(first.events.size(), 1u) << "its second floor's begin is not delivered";
    EXPECT_TRUE(second.events.empty()) << "nor the first one to its next component";
    EXPECT_EQ(Log(left).Count("begin") + Log(right).Count("begin"), 2) << "the floors still hear of it";
    Step();
    EXPECT_EQ(Log(left).Kinds().back(), "end:Crate");
    EXPECT_EQ(Log(right).Kinds().back(), "end:Crate");
    EXPECT_EQ(first.events.size(), 1u) << "no end reaches the crate's new life";
    EXPECT_TRUE(second.events.empty());

    // Shown again and put down on one floor, it starts afresh.
    if (!retake) crate.SetActive(true);
    crate.transform().SetPosition({-1, 0.25f, 0});
    Body(crate).SetVelocity({0, 0, 0});
    Step(3);
    EXPECT_EQ(first.Kinds().back(), "begin:Left");
    EXPECT_EQ(first.Count("end"), 0);
}

INSTANTIATE_TEST_SUITE_P(AndTakenAgain, Pooling, ::testing::Bool());

}  // namespace
