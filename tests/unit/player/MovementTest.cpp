// Walking under the joystick: the pointer as a finger drives it, free running by force, the
// wall rules (probes and the slide), contact counting, and the camera's follow.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "unit/player/SoldierArena.h"
#include "game/core/Layers.h"
#include "game/player/CameraFollow.h"

namespace {

using game::GameState;

class SoldierMovement : public testing_support::SoldierArena {
protected:
    void SetUp() override {
        SoldierArena::SetUp();
        if (HasFatalFailure()) return;
        gm->gameState = GameState::Ready;
    }
    // A finger goes down at `at` (a frame too short for a physics step).
    void Press(glm::vec2 at) {
        world->input().pointerPosition = at;
        world->input().pointerHeld = true;
        Frames(1, 0.001f);
    }
    void Drag(glm::vec2 to) { world->input().pointerPosition = to; }
    void Release() {
        world->input().pointerHeld = false;
        Frames(1, 0.001f);
    }
    glm::vec3 Velocity() { return move->body()->velocity(); }
};

TEST_F(SoldierMovement, TheFirstMoveStartsPlayAndOnlyTheDirectionCounts) {
    Press({500, 500});
    EXPECT_TRUE(move->move);
    EXPECT_EQ(move->clickPos, glm::vec2(500, 500));
    Drag({510, 500});  // a small push to the right
    Steps(30);
    EXPECT_EQ(gm->gameState, GameState::Start);
    const glm::vec3 small = Velocity();
    EXPECT_GT(small.x, 2);
    EXPECT_NEAR(small.z, 0, 1e-4f);
    EXPECT_GT(player->transform().position().x, 1);
    EXPECT_TRUE(move->anim()->GetBool("Move"));
    EXPECT_TRUE(move->anim()->GetBool("Run"));
    EXPECT_GT(player->transform().forward().x, 0.99f) << "turned to the way it walks";

    Release();
    EXPECT_FALSE(move->move);
    Steps(1);
    EXPECT_FALSE(move->anim()->GetBool("Move"));
    game::GameManager::instance->returnState = game::ReturnState::ReturnStart;
    move->Init(0);
    Press({500, 500});
    Drag({900, 500});  // a long push the same way
    Steps(30);
    EXPECT_NEAR(Velocity().x, small.x, 1e-3f) << "the same speed, however far the finger goes";
}

TEST_F(SoldierMovement, HoldingStillAddsNoForce) {
    Press({500, 500});
    Steps(20);
    EXPECT_EQ(Velocity(), glm::vec3(0));
    EXPECT_FALSE(move->anim()->GetBool("Move"));
    EXPECT_FALSE(move->anim()->GetBool("Run"));
}

// Against a wall the velocity is set, not pushed: each row starts touching a wall at the
// contact direction given, with or without a wall within reach of the probe ahead.
TEST_F(SoldierMovement, WallRules) {
    struct Case {
        const char* what;
        int wall;  // 0 none, 1 ahead (+z), 2 to the right (+x), within the probes' reach
        glm::vec3 contact;
        glm::vec2 drag;
        glm::vec3 velocity;  // as set in the step
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"pushing into the wall ahead stops", 1, {0, 0.5f, 0.6f}, {0, 100}, {0, 0, 0}},
        {"walking along it keeps the wall speed", 1, {0, 0.5f, 0.6f}, {100, 0}, {6.5f, 0, 0}},
        {"no sideways deflection, no sideways probe: the slide applies",
         2,
         {0.6f, 0.3f, 0.6f},
         {0, 100},
         glm::normalize(glm::vec3(-s, 0, 1 - s)) * 5.0f},
        {"a diagonal push into a wall both probes miss slides",
         0,
         {0.6f, 0.3f, 0},
         {100, 100},
         glm::normalize(glm::vec3(s - 1, 0, s)) * 5.0f},
        {"a diagonal push away from it keeps the wall speed", 0, {0.6f, 0.3f, 0}, {-100, 100}, {-s * 6.5f, 0, s * 6.5f}},
        {"holding still pushes away from the wall", 0, {0.6f, 0.3f, 0}, {0, 0}, {-5, 0, 0}},
    };
    engine::GameObject* ahead = AddWall({0, 0.5f, 1.3f}, {4, 1, 0.2f});
    engine::GameObject* right = AddWall({1.3f, 0.5f, 0}, {0.2f, 1, 4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ahead->SetActive(c.wall == 1);
        right->SetActive(c.wall == 2);
        gm->returnState = game::ReturnState::ReturnStart;
        move->Init(0);
        Release();
        Press({500, 500});
        Drag(glm::vec2(500, 500) + c.drag);
        move->isCollidion = true;
        move->WallCollision = 1;
        move->collisionPoint = c.contact;
        Steps(1);
        // The step's drag (8) has slowed what was set by 1 / (1 + 8 x 0.02).
        const glm::vec3 v = Velocity() * 1.16f;
        EXPECT_NEAR(v.x, c.velocity.x, 0.05f);
        EXPECT_NEAR(v.z, c.velocity.z, 0.05f);
    }
    EXPECT_TRUE(move->anim()->GetBool("Run")) << "pushed away at 5, it runs";
}

TEST_F(SoldierMovement, WallsAndSlopesAreCountedUntilTheLastOneIsLeft) {
    player->transform().SetPosition({0, 0, 0});
    engine::GameObject* left = AddWall({-0.5f, 1, 0}, {0.3f, 2, 3});
    engine::GameObject* right = AddWall({0.5f, 1, 0}, {0.3f, 2, 3}, game::Layer::AirWall);
    engine::GameObject* slope = AddWall({0, -0.05f, 0}, {3, 0.2f, 3}, game::Layer::Slope);
    Steps(2);
    EXPECT_EQ(move->WallCollision, 2);
    EXPECT_TRUE(move->isCollidion);
    EXPECT_EQ(move->moveSpeed, 130) << "on a slope";
    left->SetActive(false);
    Steps(2);
    EXPECT_EQ(move->WallCollision, 1);
    EXPECT_TRUE(move->isCollidion) << "still touching the other";
    right->SetActive(false);
    slope->SetActive(false);
    Steps(2);
    EXPECT_EQ(move->WallCollision, 0);
    EXPECT_FALSE(move->isCollidion);
    EXPECT_EQ(move->moveSpeed, 100);
}

// A mini level torn down under the soldier's feet destroys the wall or ramp he touches: he
// still hears the contact end, so he neither stays in wall mode nor keeps the ramp's speed.
TEST_F(SoldierMovement, AWallOrSlopeDestroyedWhileTouchedEndsItsContact) {
    for (int layer : {game::Layer::Wall, game::Layer::AirWall, game::Layer::Slope}) {
        SCOPED_TRACE(engine::LayerName(layer));
        player->transform().SetPosition({0, 0, 0});
        engine::GameObject* touched = layer == game::Layer::Slope ? AddWall({0, -0.05f, 0}, {3, 0.2f, 3}, layer)
                                                                     : AddWall({-0.5f, 1, 0}, {0.3f, 2, 3}, layer);
        Steps(2);
        ASSERT_EQ(move->WallCollision + move->SlocpCollision, 1);
        world->Destroy(touched);
        Steps(2);
        EXPECT_EQ(move->WallCollision, 0);
        EXPECT_EQ(move->SlocpCollision, 0);
        EXPECT_FALSE(move->isCollidion);
        EXPECT_EQ(move->moveSpeed, 100);
    }
}

TEST_F(SoldierMovement, TheCameraKeepsInsideTheRoomAndEasesToTheTargetMidpoint) {
    engine::GameObject& cam = world->CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<game::CameraFollow>().target = player;
    move->camera = &cam;
    const float up = 20 * std::sin(glm::radians(35.0f)), back = 20 * std::cos(glm::radians(35.0f));

    player->transform().SetPosition({30, 0, -20});
    Steps(300);
    EXPECT_NEAR(cam.transform().eulerAngles().x, 35, 0.1f);
    EXPECT_LT(glm::distance(cam.transform().position(), glm::vec3(10, 4 + up, -back)), 0.05f)
        << "focus held at x 10 and z 0";

    player->transform().SetPosition({2, 0, 4});
    gm->gameState = GameState::Start;
    Steps(300);
    const glm::vec3 onSoldier(2, 4 + up, 4 - back);
    ASSERT_LT(glm::distance(cam.transform().position(), onSoldier), 0.05f);
    engine::GameObject* target = AddEnemy({2, 0, 12});
    Steps(1);  // the enemy takes its hit points before its first frame; these outlast the shots
    target->GetComponent<game::Enemy>()->InitPro(1e9f);
    Steps(24);
    const glm::vec3 onMidpoint(2, 4 + up, 8 - back);
    const float eased = 1 - glm::distance(cam.transform().position(), onMidpoint) / 4;
    EXPECT_GT(eased, 0.2f);
    EXPECT_LT(eased, 0.5f) << "a fifth of the usual speed";
    Steps(600);
    EXPECT_LT(glm::distance(cam.transform().position(), onMidpoint), 0.05f);

    Press({500, 500});
    Steps(25);
    EXPECT_LT(glm::distance(cam.transform().position(), onSoldier), 0.5f) << "back on the soldier at full speed (a fifth of it would leave 2.4)";
}

}  // namespace
