// Enemies in a shipped mini level: they patrol over its navmesh, see the character and chase
// it without leaving the floor.
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/VisionTarget.h"
#include "game/level/MapManager.h"
#include "unit/level/MainSceneFixture.h"

namespace {

using game::Enemy;
using game::EnemyState;

class EnemiesInALevel : public testing_support::MainSceneFixture {
protected:
    void PrepareSave(engine::KeyValueStore& s) override {
        s.SetInt("NewGame", 1);
        s.SetInt("LevelNum", 5);
    }
    std::vector<Enemy*> Enemies() {
        std::vector<Enemy*> out;
        game::MapManager::instance->enemyParent->GetComponentsInChildren<Enemy>(out);
        return out;
    }
};

TEST_F(EnemiesInALevel, TheyPatrolTheMeshThenChaseTheCharacterTheyMeetWithoutLeavingTheFloor) {
    game::GameManager& gm = *game::GameManager::instance;
    engine::GameObject& player = *gm.Player;
    if (!player.GetComponent<game::VisionTarget>()) player.AddComponent<game::VisionTarget>();
    player.GetComponent<engine::RigidBody>()->SetKinematic(true);
    player.transform().SetPosition({0, 0, -500});  // out of everyone's sight
    gm.gameState = game::GameState::Start;
    std::vector<Enemy*> enemies = Enemies();
    ASSERT_GE(enemies.size(), 4u);
    std::vector<glm::vec3> starts;
    for (Enemy* e : enemies) starts.push_back(e->transform().position());
    Frames(600);  // 10 s of patrol
    int moved = 0;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const glm::vec3 p = enemies[i]->transform().position();
        EXPECT_NEAR(p.y, starts[i].y, 0.3f) << enemies[i]->gameObject().name() << " stays on its floor";
        moved += glm::distance(p, starts[i]) > 1.0f || enemies[i]->type == game::EnemyPatrolType::FacingOnly;
        EXPECT_EQ(enemies[i]->state, EnemyState::Patrol);
    }
    EXPECT_GE(moved, static_cast<int>(enemies.size()) - 1) << "they walk their paths";

    // The character steps up in front of the first one: the alarm spreads and they come for it.
    Enemy& first = *enemies.front();
    player.transform().SetPosition(first.transform().position() + first.transform().forward() * 5.0f);
    Frames(2);
    EXPECT_EQ(first.state, EnemyState::Chase);
    Frames(300);
    for (Enemy* e : enemies) {
        const glm::vec3 p = e->transform().position();
        EXPECT_GT(p.y, -0.3f) << e->gameObject().name();
        EXPECT_FALSE(e->IsDeath());
    }
}

}  // namespace
