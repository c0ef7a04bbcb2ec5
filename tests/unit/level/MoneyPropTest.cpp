// Coins: a second of rest after the burst, homing from 10 units at speed 20 through walls,
// picked up by the character alone, the money saved at once.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/level/MoneyProp.h"
#include "unit/level/MainSceneFixture.h"

namespace {

// The coins run in the real main scene, so their pool, the character and the in-memory save are
// the ones the game's managers use.
class Coins : public testing_support::MainSceneFixture {
protected:
    engine::GameObject& player() { return *game::GameManager::instance->Player; }
    // The coin comes through the manager's pool, so a coin put back earlier in the same test can
    // be handed out again.
    engine::GameObject* Throw(const glm::vec3& at) { return game::MapManager::instance->GetProp("money", at, {}); }
};

TEST_F(Coins, AFarCoinRestsUntilTheCharacterComesWithinTenThenHomesThroughWalls) {
    player().transform().SetPosition({0, 0, 0});
    engine::GameObject* coin = Throw({0, 1, 20});
    auto* money = coin->GetComponent<game::MoneyProp>();
    auto* body = coin->GetComponent<engine::RigidBody>();
    auto* collider = coin->GetComponent<engine::Collider>();
    ASSERT_TRUE(money && body && collider);
    Frames(150);  // 2.5 s: well past the rest
    EXPECT_FALSE(money->follow) << "20 units away the coin never moves toward the character";
    EXPECT_FALSE(collider->trigger());

    // Moving the character from z 0 to z 12 cuts the gap from about 20 units to about 8, inside
    // the homing range of 10.
    player().transform().SetPosition({0, 0, 12});
    Frames(1);
    EXPECT_TRUE(money->follow);
    EXPECT_TRUE(collider->trigger()) << "a homing coin passes through walls";
    EXPECT_NEAR(glm::length(body->velocity()), 20.0f, 0.5f);
    // The speed alone says nothing of direction. A positive dot product shows that the coin moves
    // toward the character and not away.
    EXPECT_GT(glm::dot(body->velocity(), player().transform().position() - coin->transform().position()), 0.0f);

    const int before = game::GameData::GetInstance().Money();
    // At speed 20 the remaining 8 units take about 0.4 s, so the two seconds are a generous limit.
    ASSERT_TRUE(RunUntil([&] { return !coin->activeSelf(); }, 2.0f)) << "the coin reached the character";
    EXPECT_EQ(game::GameData::GetInstance().Money(), before + 1);
    EXPECT_EQ(store->GetInt("Money"), before + 1) << "saved at once";
    EXPECT_FALSE(collider->trigger()) << "pooled solid again";
    EXPECT_EQ(game::MapManager::instance->moneyPool.Count("money"), 1u);
}

TEST_F(Coins, TheBurstIsAForceOverOneStepUpAndToTheSide) {
    // The character stands 40 units off, so homing cannot disturb the velocities measured here.
    player().transform().SetPosition({0, 0, -30});
    engine::GameObject* coin = Throw({0, 2, 10});
    auto* body = coin->GetComponent<engine::RigidBody>();
    // A frame as long as one physics step runs one step, whatever remainder the fixture's shorter
    // first frame left over.
    world->Frame(0.02f);  // exactly one step
    const float mass = body->mass();
    const glm::vec3 v = body->velocity();
    // Gravity of 25 takes 0.5 off the upward speed in each step. An upward force between 490 and
    // 1470 over 0.02 s gives an impulse of 9.8 to 29.4, so a mass of 1 would leave v.y between 9.3
    // and 28.9.
    const float g = 25 * 0.02f;
    EXPECT_GE(v.y, 490 * 0.02f / mass - g - 1e-3f);
    EXPECT_LE(v.y, 1470 * 0.02f / mass - g + 1e-3f);
    EXPECT_LE(std::abs(v.x), 490 * 0.02f / mass + 1e-3f);
    EXPECT_LE(std::abs(v.z), 490 * 0.02f / mass + 1e-3f);
    world->Frame(0.02f);
    EXPECT_NEAR(body->velocity().y, v.y - g, 1e-3f) << "the force acted over one step only";
}

TEST_F(Coins, ACoinTouchedInItsFirstSecondStillCountsButTheFloorNeverPicksItUp) {
    player().transform().SetPosition({0, 0, 0});
    engine::GameObject* coin = Throw({0, 0.5f, 0.3f});
    const int before = game::GameData::GetInstance().Money();
    // The limit stays under the one second of rest, so the pickup must come from contact and not
    // from homing.
    ASSERT_TRUE(RunUntil([&] { return !coin->activeSelf(); }, 0.9f)) << "picked up by walking into it";
    EXPECT_EQ(game::GameData::GetInstance().Money(), before + 1);
    EXPECT_EQ(game::GameManager::instance->coinsPickedUpThisRun, 1);

    // A coin landing far from everyone touches only the floor.
    player().transform().SetPosition({0, 0, -30});
    engine::GameObject* far = Throw({0, 1, 1});
    Frames(60);
    EXPECT_TRUE(far->activeSelf());
    EXPECT_EQ(game::GameData::GetInstance().Money(), before + 1);
}

// The transition sweeps coins back wherever they are, homing ones too, whose colliders are
// triggers then. Thrown again, such a coin must land like any other.
TEST_F(Coins, ACoinPooledWhileHomingIsSolidAgainWhenThrownAndRestsOnTheFloor) {
    player().transform().SetPosition({0, 0, 0});
    // Six units is inside the homing range, so the coin sets off as soon as its rest is over.
    engine::GameObject* coin = Throw({0, 1, 6});
    auto* collider = coin->GetComponent<engine::Collider>();
    // The wait ends at the first frame that finds the collider a trigger, while the coin is still
    // on its way: six units at speed 20 take about 0.3 s.
    ASSERT_TRUE(RunUntil([&] { return collider->trigger(); }, 1.5f)) << "homing in";
    ASSERT_TRUE(coin->activeSelf());
    game::MapManager::instance->RecyclingProp();
    ASSERT_FALSE(coin->activeSelf());

    // From about 31 units away the character cannot draw the coin in again, so it is left to fall
    // and settle.
    player().transform().SetPosition({0, 0, -30});
    engine::GameObject* again = Throw({0, 1, 1});
    ASSERT_EQ(again, coin) << "the pooled coin is reused";
    EXPECT_FALSE(collider->trigger());
    Frames(120);
    auto* body = coin->GetComponent<engine::RigidBody>();
    // A coin whose collider was still a trigger would drop through the floor, and two seconds of
    // falling would put it far below zero.
    EXPECT_NEAR(coin->transform().position().y, 0.0f, 0.05f) << "on the floor, not through it";
    EXPECT_LT(glm::length(body->velocity()), 0.1f) << "at rest";
    EXPECT_TRUE(coin->activeSelf());
}

}  // namespace
