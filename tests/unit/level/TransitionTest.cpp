// The transition screen's rebuild when the cover is complete: the mini level is torn down and
// built again, what was left flying or lying about is swept back, and what opens after depends
// on the way the player came.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Layers.h"
#include "engine/physics/RigidBody.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/level/MapStart.h"
#include "game/player/MoveController.h"
#include "game/ui/SkipAnimationUIManager.h"
#include "game/ui/UIManager.h"
#include "unit/level/MainSceneFixture.h"

namespace {

using game::ReturnState;
using game::UIManager;

// Each test sets returnState and the scene by hand, calls Cover and then reads the rebuilt scene.
// Most checks follow Cover with no frame between, so they hold only while the teardown, the
// rebuild and the choice of views all happen inside that one call. Frames are run only for what
// needs time: the cover's animation, ramp contacts and a bullet's flight.
class Transition : public testing_support::MainSceneFixture {
protected:
    // Shows the screen and calls its end-of-cover step directly instead of playing the animation
    // up to it. returnState must be set before this, since the rebuild chooses by it what to open
    // and hide.
    void Cover() {
        engine::GameObject* screen = UIManager::instance->SkipAnimationUI.get();
        screen->SetActive(true);
        screen->GetComponent<game::SkipAnimationUIManager>()->SkipToIsEnd();
    }
    bool Shown(const engine::ObjectRef& screen) { return screen->activeSelf(); }
};

// The three cases run one after another in the same scene, so each round first puts the views into
// a known state. Only the start view is certain to end up shown; which of the others go depends on
// the state, and after Success the pause, game and fail views all stay.
TEST_F(Transition, TheWaysBackRebuildTheFirstMiniLevelAndOpenTheStartScreen) {
    struct Case {
        ReturnState state;
        bool hidesPauseAndGame;
        bool hidesFail;
    };
    // For example, ReturnStart must hide the pause and game views but leave the fail view, while
    // NoReSelf does the reverse.
    for (Case c : {Case{ReturnState::ReturnStart, true, false}, Case{ReturnState::NoReSelf, false, true},
                   Case{ReturnState::Success, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        UIManager& ui = *UIManager::instance;
        game::GameManager& gm = *game::GameManager::instance;
        // Every view that a case may hide is opened first and the start view is hidden, so each
        // later check sees a change made by Cover and not a leftover of the round before.
        ui.OpenGameView();
        ui.OpenPauseView();
        ui.OpenFailView();
        ui.HideStartView();
        engine::GameObject* before = game::MapManager::instance->levelModel.get();
        const bool music = game::SoundManager::instance->MusicIndex;
        gm.returnState = c.state;
        // Away from the origin, so that the reset to it can be seen.
        gm.Player->transform().SetPosition({3, 0, 9});
        game::GameData::GetInstance().SetMiniLevelNum(0);  // the caller's part on the ways back

        Cover();
        engine::GameObject* after = game::MapManager::instance->levelModel.get();
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before) << "a fresh copy";
        EXPECT_EQ(after->name(), "Level0_0");
        EXPECT_TRUE(Shown(ui.StartUI));
        // The flag is compared with its value before Cover because it flips with each start of the
        // music and has no fixed expected value over the three rounds.
        EXPECT_EQ(game::SoundManager::instance->MusicIndex, !music) << "the start music plays again";
        EXPECT_EQ(Shown(ui.PauseUI), !c.hidesPauseAndGame);
        EXPECT_EQ(Shown(ui.GameUI), !c.hidesPauseAndGame);
        EXPECT_EQ(Shown(ui.FailUI), !c.hidesFail);
        EXPECT_EQ(glm::length(gm.Player->transform().position()), 0.0f) << "the character is reset to the origin";
        EXPECT_TRUE(gm.Player->GetComponent<engine::RigidBody>()->useGravity());
        EXPECT_TRUE(gm.Player->Find("Model")->activeSelf());
        // Enough frames for the leaving animation to run out; straight after Cover the screen
        // would still be up.
        Frames(60);
        EXPECT_FALSE(Shown(ui.SkipAnimationUI)) << "the cover leaves and the screen hides";
    }
}

// Unlike the ways back, nobody sets the mini level number here: the rebuild itself must raise it
// from 0 to 1, and the model's name, Level0_1, must follow it.
TEST_F(Transition, MovingOnByLiftBuildsTheNextMiniLevelKeepsTheMusicAndHidesTheCharacter) {
    UIManager& ui = *UIManager::instance;
    game::GameManager& gm = *game::GameManager::instance;
    // Hidden first, so that finding it shown afterwards proves that the rebuild opened it.
    ui.HideGameView();
    const bool music = game::SoundManager::instance->MusicIndex;
    gm.returnState = ReturnState::ReturnNextScene;
    Cover();
    EXPECT_EQ(game::GameData::GetInstance().MiniLevelNum(), 1);
    EXPECT_EQ(game::MapManager::instance->levelModel->name(), "Level0_1");
    EXPECT_TRUE(Shown(ui.GameUI));
    EXPECT_EQ(game::SoundManager::instance->MusicIndex, music);
    EXPECT_FALSE(gm.Player->Find("Model")->activeSelf()) << "the start lift carries a copy instead";
    // One frame lets the animator act on what Cover asked of it before its state is read.
    Frames(1);
    EXPECT_TRUE(UIManager::instance->SkipAnimationUI->GetComponent<engine::Animator>()->IsInState("SkipFrom"))
        << "the cover starts to leave";
}

// Standing on a ramp of the mini level being torn down must not leave its speed on him.
TEST_F(Transition, TheSoldierStandingOnARampOfTheOldMiniLevelRunsAtFlatSpeedAfterIt) {
    // The ramp is a child of the level model, so it is torn down while the character still touches
    // it. The contact count must come back to 0 all the same, or the ramp speed of 130 would stay
    // in place of the flat 100.
    game::GameManager& gm = *game::GameManager::instance;
    auto* move = gm.Player->GetComponent<game::MoveController>();
    engine::GameObject& ramp = world->CreateObject("Ramp", game::MapManager::instance->levelModel.get());
    ramp.SetLayer(game::Layer::Slope);
    // The box is 0.2 thick and centred at -0.05, so its top lies at 0.05, just above the
    // character's feet at 0, and the two overlap from the start.
    ramp.transform().SetPosition({100, -0.05f, 100});
    ramp.AddComponent<engine::BoxCollider>().size = {3, 0.2f, 3};
    gm.Player->transform().SetPosition({100, 0, 100});
    // Without gravity he stays at the height where he was put, far out at x and z 100, and keeps
    // touching the ramp.
    gm.Player->GetComponent<engine::RigidBody>()->SetUseGravity(false);
    Frames(3);
    ASSERT_EQ(move->moveSpeed, 130) << "on the ramp";
    gm.returnState = ReturnState::ReturnStart;
    game::GameData::GetInstance().SetMiniLevelNum(0);
    Cover();
    // The old contact has to be gone after these frames, with the character now back at the
    // origin.
    Frames(3);
    EXPECT_EQ(move->SlocpCollision, 0);
    EXPECT_EQ(move->moveSpeed, 100);
}

// A shot still flying when the cover closes would fly on into the next mini level.
TEST_F(Transition, ABulletInFlightIsSweptBackIntoItsPool) {
    game::MapManager& map = *game::MapManager::instance;
    engine::GameObject* bullet = map.GetBullet(game::GunType::AssaultRifleDefault, {0, 30, 0}, {0, 0, 0});
    // The name is the key under which the pool is counted at the end, so the two strings must
    // agree.
    bullet->SetName("AssaultRifleDefault");
    bullet->SetLayer(game::Layer::PlayerBullet);
    // Straight up from a height of 30, away from the level, so nothing is hit that could send the
    // bullet back before the cover does.
    bullet->GetComponent<engine::RigidBody>()->SetVelocity({0, 35, 0});
    Frames(6);
    ASSERT_TRUE(bullet->activeSelf()) << "still in flight";
    game::GameManager::instance->returnState = ReturnState::ReturnNextScene;
    Cover();
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(map.bulletPool.Count("AssaultRifleDefault"), 1u);
}

}  // namespace
