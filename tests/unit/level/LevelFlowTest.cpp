// A mini level from start to the next one, as a player lives it: the guide level's first mini
// level is built, its end lift opens when its enemies are reported dead, the character walks
// in, the lift's clip runs its events in order, and the transition builds the next mini level
// with its start-lift ride, ending ready for play.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/MapStart.h"
#include "game/ui/UIManager.h"
#include "unit/level/MainSceneFixture.h"

namespace {

// Listens to the departure clip's events beside the lift's own component.
struct LiftEventSpy : engine::Component {
    // One list for all spies, kept in a function's static so that it outlives the component and
    // the level it sat in. It also outlives a test, so clear it before use.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    void CloseDoor() { Log().push_back("CloseDoor"); }
    void MoveDoor() { Log().push_back("MoveDoor"); }
    void NextScene() { Log().push_back("NextScene"); }
};
// Runs at program start, before any test, and ties each event name to the method of the spy that
// logs it.
const bool registered = engine::RegisterComponent<LiftEventSpy>("LiftEventSpy")
                            .Method("CloseDoor", &LiftEventSpy::CloseDoor)
                            .Method("MoveDoor", &LiftEventSpy::MoveDoor)
                            .Method("NextScene", &LiftEventSpy::NextScene);

using game::GameManager;
using game::GameState;
using game::MapManager;

// Adds nothing to the fixture; it gives the test a suite name of its own.
class LevelFlow : public testing_support::MainSceneFixture {};

// Follows the game state from Start through End to Ready, while the saved mini level number goes
// from 0 to 1.
TEST_F(LevelFlow, FromTheFirstMiniLevelThroughTheLiftToTheNextOne) {
    MapManager& map = *MapManager::instance;
    GameManager& gm = *GameManager::instance;
    engine::GameObject* level = map.levelModel.get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "Level0_0");
    // With no enemies the loop below would report no death, and the lift checks would fail for the
    // wrong reason.
    ASSERT_GT(gm.EnemyNum, 0);
    engine::GameObject* lift = map.end.get();
    ASSERT_NE(lift, nullptr) << "the first of three mini levels has an end lift";
    engine::GameObject* cabin = lift->Find("SM_Env_End_01");
    ASSERT_NE(cabin, nullptr);
    auto* door = lift->GetComponent<engine::BoxCollider>();
    auto* liftAnim = cabin->GetComponent<engine::Animator>();
    ASSERT_TRUE(door && liftAnim);
    EXPECT_TRUE(door->enabled()) << "closed until the mini level is cleared";
    engine::GameObject* arrow = cabin->Find("Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(gm.levelNum, 0);
    EXPECT_EQ(game::GameData::GetInstance().MiniLevelNum(), 0);
    EXPECT_EQ(level->Find("Env_Start")->GetComponentInChildren<game::MapStart>()->playerModel.get(), nullptr)
        << "the first mini level of a level has no ride in";

    gm.gameState = GameState::Start;
    // Copied before the loop, so that one death is reported for each enemy even if EnemyDeath()
    // changes EnemyNum on the way.
    const int enemies = gm.EnemyNum;
    for (int i = 0; i < enemies; ++i) gm.EnemyDeath();
    // No frame has run since the last death, so these checks also hold that the lift opens within
    // that call.
    EXPECT_FALSE(door->enabled()) << "the lift opened";
    EXPECT_TRUE(liftAnim->GetBool("GameEnd"));
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_TRUE(arrow->GetComponent<engine::Animator>()->IsInState("FX_Upward_01_Idle"));
    EXPECT_TRUE(cabin->Find("ParFx")->GetComponent<engine::ParticleSystem>()->isPlaying());
    // The flags are set at once, but the animator needs frames to get into its open state.
    Frames(60);
    EXPECT_TRUE(liftAnim->IsInState("Open"));

    // The character walks in.
    cabin->AddComponent<LiftEventSpy>();
    LiftEventSpy::Log().clear();
    engine::GameObject& player = *gm.Player;
    engine::GameObject* point = cabin->FindInDescendants("Point_Player");
    ASSERT_NE(point, nullptr);
    // Moving the character onto the standing point is enough: the lift's trigger notices it in the
    // frames that follow.
    player.transform().SetPosition(point->transform().position());
    ASSERT_TRUE(RunUntil([&] { return gm.gameState == GameState::End; }, 1.0f)) << "the lift's trigger took the character";
    EXPECT_FALSE(player.Find("Model")->activeSelf()) << "the real model hides; a copy rides";
    // The copy hangs under the standing point, so one child means one copy.
    EXPECT_EQ(point->childCount(), 1u);
    EXPECT_TRUE(liftAnim->GetBool("Move"));
    EXPECT_FALSE(game::UIManager::instance->GameUI->activeSelf());

    // The clip runs its events in order; the last opens the transition, which builds the next
    // mini level with its ride in.
    ASSERT_TRUE(RunUntil([&] { return game::GameData::GetInstance().MiniLevelNum() == 1; }, 6.0f));
    // Compares the whole list, so an event that is missing, out of order or sent twice fails.
    EXPECT_EQ(LiftEventSpy::Log(), (std::vector<std::string>{"CloseDoor", "MoveDoor", "NextScene"}));
    EXPECT_EQ(gm.returnState, game::ReturnState::ReturnNextScene);
    // The model is read again because the transition replaced it. The pointers into the old level,
    // such as lift, cabin and point, are not used from here on.
    engine::GameObject* next = map.levelModel.get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "Level0_1");
    auto* arrival = next->Find("Env_Start")->GetComponentInChildren<game::MapStart>();
    ASSERT_NE(arrival, nullptr);
    ASSERT_NE(arrival->playerModel.get(), nullptr) << "the start lift carries a copy of the character in";
    EXPECT_TRUE(arrival->playerModel->activeSelf());
    EXPECT_FALSE(player.Find("Model")->activeSelf());
    EXPECT_TRUE(game::UIManager::instance->GameUI->activeSelf());

    // The state turns Ready when the ride ends. By then the copy and the real model must have
    // changed places, or the player would see two characters or none.
    ASSERT_TRUE(RunUntil([&] { return gm.gameState == GameState::Ready; }, 4.0f));
    EXPECT_FALSE(arrival->playerModel->activeSelf()) << "the copy hides when the ride ends";
    EXPECT_TRUE(player.Find("Model")->activeSelf());
    EXPECT_NEAR(glm::length(player.transform().position()), 0.0f, 0.2f) << "the character stands at the origin";
    // The enemy count must belong to the new level, since the deaths reported above were counted
    // against the old one.
    EXPECT_EQ(gm.EnemyNum, static_cast<int>(next->Find("EnemyParent")->childCount()));
    Frames(60);
    EXPECT_FALSE(game::UIManager::instance->SkipAnimationUI->activeSelf()) << "the cover has left";
}

}  // namespace

namespace {

// Counts what enters the trigger it sits beside.
struct TriggerSpy : engine::Component {
    int entries = 0;
    // Counts whatever comes in, the enemy and the bullet alike, so the test asks for at least one
    // entry and not an exact number.
    void OnTriggerEnter(engine::GameObject&) override { ++entries; }
};

class OpenEndLift : public testing_support::MainSceneFixture {
protected:
    // Reports the deaths without killing an enemy object, which gives an open lift and live
    // enemies at the same time. The frames at the end let the lift finish opening.
    void SetUp() override {
        MainSceneFixture::SetUp();
        GameManager& gm = *GameManager::instance;
        gm.gameState = GameState::Start;
        for (int i = gm.EnemyNum; i > 0; --i) gm.EnemyDeath();
        // The soldier holds his fire (he fires only in play), so the enemies stay alive.
        gm.gameState = GameState::Ready;
        cabin = MapManager::instance->end->Find("SM_Env_End_01");
        point = cabin->FindInDescendants("Point_Player");
        Frames(60);
    }
    // Plain pointers into the current level, good only while that level stands; the tests here
    // never ride on to the next.
    engine::GameObject* cabin = nullptr;
    engine::GameObject* point = nullptr;
};

TEST_F(OpenEndLift, AnEnemyOrABulletWalkingInStartsNothing) {
    // The spy sits on the standing point's parent, beside the lift's own trigger.
    auto& spy = point->parent()->AddComponent<TriggerSpy>();
    engine::GameObject* enemy = MapManager::instance->enemyParent->child(0);
    enemy->GetComponent<game::Enemy>()->Pause();  // it stands where it is put
    enemy->transform().SetPosition(point->transform().position());
    // Starts 1 above and 2 behind the standing point along z.
    engine::GameObject* bullet =
        MapManager::instance->GetBullet(game::GunType::AssaultRifleDefault, point->transform().position() + glm::vec3(0, 1, -2), {});
    bullet->SetName("AssaultRifleDefault");
    Frames(30);
    // Without this check the test would also pass if nothing had reached the trigger.
    EXPECT_GE(spy.entries, 1) << "the enemy did enter the lift's trigger";
    EXPECT_EQ(GameManager::instance->gameState, GameState::Ready);
    EXPECT_EQ(point->childCount(), 0u) << "no copy rides";
    EXPECT_FALSE(cabin->GetComponent<engine::Animator>()->GetBool("Move"));
}

TEST_F(OpenEndLift, TheCopySlidesOntoTheStandingPointInAQuarterSecond) {
    engine::GameObject& player = *GameManager::instance->Player;
    // The offset of 0.6 and 0.8 puts the character exactly 1.0 from the standing point: 0.36 +
    // 0.64 = 1.
    player.transform().SetPosition(point->transform().position() + glm::vec3(0.6f, 0, -0.8f));
    ASSERT_TRUE(RunUntil([&] { return point->childCount() == 1; }, 1.0f));
    engine::GameObject* copy = point->child(0);
    // The copy is a child of the standing point, so the length of its local position is the
    // distance still to slide.
    const float start = glm::length(copy->transform().localPosition());
    ASSERT_GT(start, 0.1f) << "the copy starts where the character stood";
    Frames(7);  // about half of the slide
    const float half = glm::length(copy->transform().localPosition());
    // The band from 0.3 to 0.7 of the start leaves room for frame steps, yet fails a copy that
    // jumps there at once or has not moved.
    EXPECT_GT(half, start * 0.3f);
    EXPECT_LT(half, start * 0.7f);
    Frames(9);  // past 0.25 s
    // An exact comparison: the slide has to end on the point itself, not merely close to it.
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(0)) << "exactly on the standing point";
}

}  // namespace
