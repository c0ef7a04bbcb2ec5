// The physics made after the scene and destroyed before it: what was shown joins, and the
// components outlive it safely. Where the bodies live: blocks of slots that grow only when full.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsScene.h"
#include "unit/physics/PhysicsScene.h"

namespace {

using engine::GameObject;

TEST(PhysicsLifetime, JoinsWhatIsShownAndLetsGoOfItWhenDestroyedFirst) {
    engine::World world{engine::WorldSettings{}};
    GameObject& wall = world.CreateObject("Wall");
    wall.AddComponent<engine::BoxCollider>().size = {1, 4, 4};
    wall.transform().SetPosition({3, 0, 0});
    GameObject& ball = world.CreateObject("Ball");
    ball.AddComponent<engine::SphereCollider>();
    ball.AddComponent<engine::RigidBody>().SetVelocity({1, 0, 0});  // no physics yet: nothing to keep
    GameObject& hidden = world.CreateObject("Hidden");
    hidden.AddComponent<engine::BoxCollider>();
    hidden.SetActive(false);

    for (int round = 0; round < 2; ++round) {
        auto physics = std::make_unique<engine::PhysicsWorld>(world);
        EXPECT_EQ(world.physics(), physics.get());
        EXPECT_EQ(physics->colliderCount(), 2u) << "the shown ones";
        EXPECT_EQ(physics->bodyCount(), 1u);
        engine::RaycastHit hit;
        ASSERT_TRUE(physics->Raycast({0, 0, 0}, {1, 0, 0}, 10, hit, engine::kAllLayers, &ball));
        EXPECT_EQ(hit.object.get(), &wall);
        world.Frame(engine::Time::kFixedStep);
        physics.reset();
        EXPECT_EQ(world.physics(), nullptr);
        // The components carry on without it.
        ball.GetComponent<engine::RigidBody>()->SetVelocity({2, 0, 0});
        EXPECT_EQ(ball.GetComponent<engine::RigidBody>()->velocity(), glm::vec3(0));
        hidden.SetActive(true);
        hidden.SetActive(false);
        world.Frame(engine::Time::kFixedStep);
    }
    world.Destroy(&wall);
}

// A crowd's bodies fill blocks of slots one after another: a block is made only when every slot
// is taken, a destroyed body's slot is the next one given out, and the bodies made before a new
// block keep simulating and touching (the library holds them where they were made).
class BodyBlocks : public physics_test::PhysicsTest {};

TEST_F(BodyBlocks, GrowOnlyWhenFullReuseFreedSlotsAndNeverMoveABody) {
    const engine::PhysicsScene& scene = physics.scene();
    Ground();
    GameObject& first = Ball("First", {0, 0.5f, 0}, 0.25f, game::Layer::Player, true);
    Step();
    const glm::vec3 afterOne = Body(first).velocity();
    ASSERT_LT(afterOne.y, 0.0f) << "falls";
    EXPECT_EQ(scene.bodyBlockCount(), 1u);

    // A crowd far from each other, well past one block.
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 70; ++i)
        crowd.push_back(&Ball("Crowd" + std::to_string(i), {2.0f * float(i % 10) + 3, 5, 2.0f * float(i / 10)}));
    Step();
    EXPECT_EQ(scene.bodySlotCount(), 71u);
    EXPECT_EQ(scene.bodyBlockCount(), 2u);
    EXPECT_NEAR(Body(first).velocity().y, 2 * afterOne.y, 1e-5f) << "the first body still falls as before";

    // Destroyed and made again: the freed slot is taken, no block and no slot more.
    world.Destroy(crowd.back());
    crowd.pop_back();
    Step();
    GameObject& late = Ball("Late", {-3, 0.5f, 0}, 0.25f, game::Layer::Player, true);
    Step();
    EXPECT_EQ(scene.bodySlotCount(), 71u);
    EXPECT_EQ(scene.bodyBlockCount(), 2u);

    // Bodies in either block land on the ground and hear it.
    Step(40);
    EXPECT_EQ(Log(first).Count("begin"), 1);
    EXPECT_EQ(Log(late).Count("begin"), 1);
    EXPECT_NEAR(late.transform().position().y, 0.25f, 0.05f);
}

}  // namespace
