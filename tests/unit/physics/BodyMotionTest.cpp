// How bodies move: forces over one step, impulses at once, gravity, drag, frozen rotation,
// teleports made in code, kinematic bodies, and bodies that are hidden.
#include <gtest/gtest.h>

#include "engine/core/TemplateLoader.h"
#include "unit/physics/PhysicsScene.h"
#include "game/core/Layers.h"

namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::RigidBody;
using physics_test::PhysicsTest;

// Velocities and distances below are worked out from the step, so most of the checks do not depend
// on its length.
constexpr float kStep = engine::Time::kFixedStep;

class BodyMotion : public PhysicsTest {};

TEST_F(BodyMotion, ForceActsOverExactlyOneStepAndImpulseAtOnce) {
    GameObject& ball = Ball("Ball", {0, 5, 0});
    RigidBody& body = Body(ball);
    body.SetMass(2);
    body.AddForce({100, 0, 0});
    // Force is gathered until the next step, so reading the velocity straight after AddForce still
    // gives the old value.
    EXPECT_EQ(body.velocity(), glm::vec3(0)) << "a force waits for the step";
    Step();
    EXPECT_NEAR(body.velocity().x, 100 / 2.0f * kStep, 1e-5f);
    Step(3);
    // 100 / 2 gives 50 per second squared, and one step of 0.02 s makes that 1.0. Three more steps
    // leave it there: the force was used once, and the ball has no gravity or drag to change its
    // speed.
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f) << "and is gone after it";

    body.AddForce({0, 0, 10}, ForceMode::Impulse);
    // An impulse is divided by the mass alone, with no step in it: 10 / 2 = 5.
    EXPECT_NEAR(body.velocity().z, 5.0f, 1e-5f) << "an impulse changes the velocity at once";
    const float x = ball.transform().position().x;
    Step();
    EXPECT_NEAR(ball.transform().position().x - x, 1.0f * kStep, 1e-4f) << "the step moves the transform";
}

// A force and a velocity set in the same frame give both, in either order. The grenade's
// numbers: force 980, mass 1.96, then a vertical velocity of 2.5, under the game's gravity.
TEST_F(BodyMotion, VelocitySetAndForceAddedInOneFrameGiveBoth) {
    physics.SetGravity({0, -25, 0});
    for (bool forceFirst : {true, false}) {
        // The two balls start 6 apart so that they cannot touch, and go through the same step side
        // by side.
        GameObject& g = Ball(forceFirst ? "ForceFirst" : "VelocityFirst", {forceFirst ? -3.0f : 3.0f, 5, 0});
        RigidBody& body = Body(g);
        body.SetUseGravity(true);
        body.SetMass(1.96f);
        if (forceFirst) body.AddForce({0, 980, 0});
        body.SetVelocity({1, 2.5f, 0});
        if (!forceFirst) body.AddForce({0, 980, 0});
    }
    Step();
    for (const char* name : {"ForceFirst", "VelocityFirst"}) {
        const glm::vec3 v = Body(*world.Find(name)).velocity();
        // The force adds 980 * 0.02 / 1.96 = 10 to the 2.5 set, and gravity takes away 25 * 0.02 =
        // 0.5, which makes 12. Setting the velocity must not drop a waiting force, nor the force
        // replace the velocity.
        EXPECT_NEAR(v.y, 2.5f + 980 * kStep / 1.96f - 25 * kStep, 1e-3f) << name;
        EXPECT_NEAR(v.x, 1.0f, 1e-5f) << name;
    }
}

TEST_F(BodyMotion, GravityFollowsTheWorldAndStaysOffWhereTurnedOff) {
    // The last argument turns gravity on; the other two balls are made without it.
    GameObject& falling = Ball("Falling", {-2, 5, 0}, 0.25f, game::Layer::Player, true);
    GameObject& floating = Ball("Floating", {0, 5, 0});
    GameObject& pooled = Ball("Pooled", {2, 5, 0});
    EXPECT_EQ(physics.gravity(), glm::vec3(0, -9.81f, 0));
    // Changed after the balls were made, so the falling one shows that existing bodies follow the
    // world's new value.
    physics.SetGravity({0, -25, 0});
    // Taking a body out of the world and back gives it the world's gravity unless told not to.
    pooled.SetActive(false);
    // Coming back into the world must not bring gravity back with it: the ball is expected at rest
    // and in its place after the step.
    pooled.SetActive(true);
    Step();
    EXPECT_NEAR(Body(falling).velocity().y, -25 * kStep, 1e-4f);
    EXPECT_EQ(Body(floating).velocity(), glm::vec3(0));
    EXPECT_EQ(Body(pooled).velocity(), glm::vec3(0));
    EXPECT_EQ(pooled.transform().position(), glm::vec3(2, 5, 0));

    // The two swap roles in the middle of the run. One step later the floating ball has its first
    // 0.5 of falling speed, and the falling one still has the 0.5 it had.
    Body(floating).SetUseGravity(true);
    Body(falling).SetUseGravity(false);
    Step();
    EXPECT_NEAR(Body(floating).velocity().y, -25 * kStep, 1e-4f);
    EXPECT_NEAR(Body(falling).velocity().y, -25 * kStep, 1e-4f) << "kept, no longer growing";
}

TEST_F(BodyMotion, DragSlowsLikeOneOverOnePlusDragTimesStep) {
    for (float drag : {0.0f, 2.0f, 10.0f}) {
        GameObject& ball = Ball("Ball", {0, 5, 0});
        RigidBody& body = Body(ball);
        body.SetDrag(drag);
        body.SetVelocity({10, 0, 0});
        Step(2);
        // A drag of 10 gives 1 / (1 + 0.2) = 0.833 for each step, so two steps bring 10 down to
        // about 6.94; a drag of 0 leaves it at 10.
        const float factor = 1.0f / (1.0f + drag * kStep);
        EXPECT_NEAR(body.velocity().x, 10 * factor * factor, 1e-4f) << "drag " << drag;
        // The next round puts its ball in the same place, so this one has to go first.
        world.Destroy(&ball);
    }
}

// A box dropped half over an edge tips over, unless its rotation is frozen.
TEST_F(BodyMotion, FrozenRotationNeverTurns) {
    physics.SetGravity({0, -25, 0});
    Box("Ledge", {0, -0.5f, 0}, {2, 1, 2}, game::Layer::Ground);
    for (bool frozen : {false, true}) {
        GameObject& box = world.CreateObject(frozen ? "Frozen" : "Free");
        box.SetLayer(game::Layer::Player);
        // The ledge ends at x 1, so a box centred at 1.2 has its middle past the edge and must
        // tip. The two are set apart in z, each 0.8 deep, with a gap of 0.2 between them.
        box.transform().SetPosition({1.2f, 0.6f, frozen ? 0.5f : -0.5f});
        box.AddComponent<engine::BoxCollider>().size = {1, 1, 0.8f};
        RigidBody& body = box.AddComponent<RigidBody>();
        body.SetFreezeRotation(frozen);
        // Set after freezing, so the frozen box also has to ignore a spin given to it directly.
        body.SetAngularVelocity({0, 3, 0});
    }
    Step(40);
    const glm::vec3 freeUp = world.Find("Free")->transform().up();
    const glm::quat frozen = world.Find("Frozen")->transform().rotation();
    // An up vector with y below 0.95 means a tilt of more than about 18 degrees, well past a mere
    // wobble on landing.
    EXPECT_LT(freeUp.y, 0.95f) << "the free box tipped over the edge";
    // Compared exactly: a frozen rotation must not drift even by rounding.
    EXPECT_EQ(frozen, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(Body(*world.Find("Frozen")).angularVelocity(), glm::vec3(0));
}

TEST_F(BodyMotion, MovesMadeInCodeTeleportTheBodyAndKeepItsVelocity) {
    GameObject& holder = world.CreateObject("Holder");
    GameObject& ball = Ball("Ball", {0, 5, 0});
    ball.SetParent(&holder);
    Body(ball).SetVelocity({1, 0, 0});
    Step();
    ball.transform().SetPosition({10, 5, 0});
    Step();
    // The move puts the ball at 10 and the step then adds one step of its velocity of 1: 10.02.
    // Without the teleport the body would carry on from its old place and write that back.
    EXPECT_NEAR(ball.transform().position().x, 10 + kStep, 1e-4f);
    EXPECT_NEAR(Body(ball).velocity().x, 1, 1e-5f);

    // A parent moving counts, though the body's own transform did not change.
    holder.transform().SetPosition({0, 0, 20});
    Step();
    EXPECT_NEAR(ball.transform().position().z, 20, 1e-4f);
    EXPECT_NEAR(ball.transform().position().x, 10 + 2 * kStep, 1e-4f);
    // The body has to agree with the transform, so that the parent's move is seen to reach the
    // physics side too.
    EXPECT_NEAR(Body(ball).position().z, 20, 1e-4f);
}

TEST_F(BodyMotion, AHiddenBodyKeepsNothing) {
    GameObject& ball = Ball("Ball", {0, 5, 0});
    Body(ball).SetVelocity({3, 0, 0});
    Step();
    ball.SetActive(false);
    // Neither this velocity nor the force after it may be stored for later, which is why the
    // reading below is zero.
    Body(ball).SetVelocity({0, 9, 0});
    Body(ball).AddForce({0, 0, 500});
    EXPECT_EQ(Body(ball).velocity(), glm::vec3(0)) << "out of the world";
    EXPECT_EQ(physics.bodyCount(), 0u);
    // A step while hidden, then three more after it is shown, give a force still waiting every
    // chance to act.
    Step();
    ball.SetActive(true);
    EXPECT_EQ(Body(ball).velocity(), glm::vec3(0)) << "shown again at rest";
    const glm::vec3 at = ball.transform().position();
    Step(3);
    // Exact equality works because the ball has neither gravity nor velocity, so nothing at all
    // should move it.
    EXPECT_EQ(ball.transform().position(), at);
}

TEST_F(BodyMotion, KinematicBodyFollowsItsTransformAndPushes) {
    GameObject& pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, game::Layer::Enemy);
    RigidBody& kinematic = pusher.AddComponent<RigidBody>();
    kinematic.SetKinematic(true);
    GameObject& ball = Ball("Ball", {0, 0.5f, 0}, 0.25f, game::Layer::Enemy);
    Box("Wall", {0, 0.5f, 3}, {4, 4, 0.2f});
    // Asked for before the push, so that the contacts are logged from the start.
    Log(pusher);
    // 25 moves of 0.1 take the pusher from -2 to 0.5, with a step after each so that the ball is
    // pushed and not jumped over.
    for (int i = 0; i < 25; ++i) {
        pusher.transform().Translate({0.1f, 0, 0});
        Step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.5f, 1e-4f) << "nothing moves it but its transform";
    EXPECT_EQ(kinematic.velocity(), glm::vec3(0)) << "a kinematic body's velocity reads zero";
    // The pusher's front face ends at x 1, so the ball's centre must be past 0.9 if it was kept
    // ahead.
    EXPECT_GT(ball.transform().position().x, 0.9f) << "the ball was pushed ahead of it";
    EXPECT_EQ(Log(pusher).Count("begin"), 1);

    // Walked into a wall, it goes through and hears nothing: static and kinematic solids
    // never meet.
    pusher.transform().SetPosition({0, 0.5f, 3});
    Step(3);
    // The count is still 1 from the ball, so the wall added none.
    EXPECT_EQ(Log(pusher).Count("begin"), 1);

    kinematic.SetKinematic(false);
    Step();
    EXPECT_LT(kinematic.velocity().y, 0) << "let go, it falls";
    // While following its transform it moved 0.1 in each step of 0.02 s, which is 5 per second;
    // none of that may turn up as velocity now.
    EXPECT_NEAR(kinematic.velocity().x, 0, 1e-4f) << "and keeps none of its following speed";
}

TEST_F(BodyMotion, TemplateFieldsSetTheBody) {
    auto t = engine::TemplateLoader::FromText(
        R"({"name":"Grenade","layer":17,"components":[
            {"type":"RigidBody","mass":1.96,"drag":0.5,"angularDrag":1,"useGravity":false,
             "isKinematic":false,"freezeRotation":true,"continuous":true},
            {"type":"SphereCollider","radius":0.2,"center":[0,0.1,0],"isTrigger":false}]})",
        "prefabs/Grenade.json", world.resources());
    ASSERT_TRUE(t.ok()) << t.error();
    GameObject* g = world.Instantiate(**t);
    RigidBody& body = Body(*g);
    EXPECT_FLOAT_EQ(body.mass(), 1.96f);
    EXPECT_FLOAT_EQ(body.drag(), 0.5f);
    EXPECT_FLOAT_EQ(body.angularDrag(), 1.0f);
    EXPECT_FALSE(body.useGravity());
    EXPECT_TRUE(body.freezeRotation());
    EXPECT_TRUE(body.continuous());
    auto* sphere = g->GetComponent<engine::SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->radius, 0.2f);
    EXPECT_EQ(sphere->center, glm::vec3(0, 0.1f, 0));
    // The body comes before the collider in the template, and the two must still be joined.
    EXPECT_EQ(sphere->attachedBody(), &body);

    body.AddForce({980, 0, 0});
    Step();
    // The force gives 980 * 0.02 / 1.96 = 10, and drag then divides by 1 + 0.5 * 0.02 = 1.01,
    // which leaves about 9.90. So mass and drag from the template are used by the simulation and
    // not merely stored.
    EXPECT_NEAR(body.velocity().x, 980 * kStep / 1.96f / (1 + 0.5f * kStep), 1e-3f);
    EXPECT_EQ(body.velocity().y, 0) << "no gravity, from the template";
}

}  // namespace
