// The physics made after the scene and destroyed before it: what was shown joins, and the
// components outlive it safely.
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
