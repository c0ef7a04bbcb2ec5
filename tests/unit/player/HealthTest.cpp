// The soldier's hit points, trailing bar, hit flash, death slow-down and revival shield.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/player/SkinController.h"
#include "unit/player/SoldierArena.h"

namespace {

using game::GameState;

// Hurts, kills and revives the soldier, then checks both the stored hit points and what the player
// sees. The helpers read the bar widths, the number and the flash from the scene objects, so a
// value that changes without its display is caught. Hit changes the hit points at once, while the
// trailing bar, the flash, the slow-down and the shield run on over time, so the tests step the
// world between checks.
class SoldierHealth : public testing_support::SoldierArena {
protected:
    float Width(const char* bar) {
        return move->HpBg->Find(bar)->GetComponent<engine::SpriteRenderer>()->size.x;
    }
    std::string Number() { return move->HpBg->Find("HpNum")->GetComponent<engine::TextMesh>()->text; }
    float Flash() {
        auto* skin = player->GetComponent<game::SkinController>();
        // The -1 is neither of the two values the tests expect, 0 for no flash and 1 for flashing.
        return skin->body->GetComponentInChildren<engine::Material>()->GetFloat("_GitHitSW", -1);
    }
};

TEST_F(SoldierHealth, TheBodyGivesTheMaximumAndTheHeadTheShotBonus) {
    EXPECT_EQ(move->playerPro.MaxHp, 1000);
    EXPECT_EQ(Number(), "1000");
    EXPECT_FLOAT_EQ(Width("xuetiao2"), 1.4f);
    game::GameData::GetInstance().SetBodyIndex(3);  // "Body3" adds 45
    game::GameData::GetInstance().SetHeadIndex(5);  // "Head5" adds 10
    // The new body and head count once InitPro runs: 1000 + 45 hit points, with the trailing value
    // set to the same so that no bar drains.
    move->InitPro();
    EXPECT_EQ(move->playerPro.Hp, 1045);
    EXPECT_EQ(move->playerPro.BeforHp, 1045);
    EXPECT_EQ(move->headAtk, 10);
    EXPECT_EQ(Number(), "1045");
}

TEST_F(SoldierHealth, TheTrailingBarDrainsAtTheDamageTakenPerSecond) {
    move->Hit(100);
    EXPECT_EQ(move->playerPro.Hp, 900);
    EXPECT_EQ(move->playerPro.BeforHp, 1000) << "the trailing bar starts from the value before the hit";
    EXPECT_EQ(Number(), "900");
    // The front bar drops at once: 900 / 1000 of the full width 1.4 is 1.26.
    EXPECT_NEAR(Width("xuetiao2"), 1.26f, 1e-5f);
    Steps(25);  // half a second at 100 per second
    EXPECT_NEAR(move->playerPro.BeforHp, 950, 1.0f);
    EXPECT_NEAR(Width("HpBg"), 950 / 1000.0f * 1.4f, 2e-3f);
    // Another 0.6 s at 100 per second would take off 60, but 50 are left to drain, so the value
    // must stop at 900.
    Steps(30);
    EXPECT_EQ(move->playerPro.BeforHp, 900) << "caught up and held at the hit points";

    move->Hit(100);
    EXPECT_EQ(move->playerPro.BeforHp, 900);
    // DisHp now holds both hits together, 200, and that is the rate: half a second takes the
    // trailing value from 900 to 800.
    EXPECT_EQ(move->playerPro.DisHp, 200);
    Steps(25);  // now 200 per second
    EXPECT_NEAR(move->playerPro.BeforHp, 800, 1.0f);
    EXPECT_EQ(move->playerPro.Hp, 800);
}

TEST_F(SoldierHealth, AHitFlashesTheSkinForATenthOfASecond) {
    ASSERT_EQ(Flash(), 0);
    move->Hit(10);
    EXPECT_EQ(Flash(), 1);
    Steps(4);
    EXPECT_EQ(Flash(), 1);
    // Six steps make 0.12 s, just past the tenth of a second; after four, at 0.08 s, the flash was
    // still on.
    Steps(2);
    EXPECT_EQ(Flash(), 0);
    auto* skin = player->GetComponent<game::SkinController>();
    EXPECT_EQ(skin->head->GetComponentInChildren<engine::Material>()->GetFloat("_GitHitSW", -1), 0);
}

TEST_F(SoldierHealth, ALethalHitSlowsTheWorldForTwoAndAHalfRealSecondsThenOpensTheFailScreen) {
    move->Hit(400);
    // 400 + 600 uses up the 1000 exactly, so reaching 0 is already death.
    move->Hit(600);  // exactly the rest
    EXPECT_EQ(move->playerPro.Hp, 0);
    EXPECT_TRUE(move->playerPro.isDeath);
    EXPECT_EQ(Number(), "0");
    EXPECT_EQ(gm->gameState, GameState::End);
    EXPECT_FLOAT_EQ(world->time().timeScale, 0.1f);
    EXPECT_FALSE(game::UIManager::instance->GameUI->activeSelf()) << "the game screen goes";
    EXPECT_EQ(Flash(), 0) << "no flash on the fallen soldier";
    // The animator needs a frame to enter the death state, and either of the two is accepted.
    Frames(1);
    const std::string_view state = move->anim()->currentState();
    EXPECT_TRUE(state == "Death1" || state == "Death2") << state;

    move->Hit(50);
    EXPECT_EQ(move->playerPro.Hp, 0) << "the dead take no more hits";
    move->SetMouseDownMeg();
    EXPECT_FALSE(move->move) << "the joystick cannot be pressed while dying";

    // World time runs at a tenth here, so these frames are only about 0.23 s of it; the wait has
    // to be counted in real time to end on schedule.
    Frames(140);  // 2.35 s real in all
    EXPECT_FALSE(game::UIManager::instance->FailUI->activeSelf());
    Frames(15);  // 2.6 s
    EXPECT_TRUE(game::UIManager::instance->FailUI->activeSelf());
    EXPECT_FLOAT_EQ(world->time().timeScale, 1.0f);
}

TEST_F(SoldierHealth, RevivalGivesFullHealthAFullMagazineAndFourSecondsOfShield) {
    move->Hit(1000);
    // 170 frames are about 2.8 s, enough for the slow-down to end and the fail screen to open.
    Frames(170);
    ASSERT_TRUE(game::UIManager::instance->FailUI->activeSelf());
    move->bulletNum = 2;
    game::MapManager::instance->Reself();
    // Hits are ignored while the state is End, so without this line the shield would not be what
    // stops the first hit, and the last hit would do nothing.
    gm->gameState = GameState::Start;  // the fail screen's part
    EXPECT_FALSE(move->playerPro.isDeath);
    EXPECT_EQ(move->playerPro.Hp, 1000);
    EXPECT_EQ(move->bulletNum, 10) << "a full pistol magazine";
    EXPECT_TRUE(move->reviveFx->activeSelf());
    EXPECT_EQ(move->anim()->currentState(), "Idle");
    EXPECT_TRUE(game::UIManager::instance->GameUI->activeSelf());

    Frames(200, 0.019f);  // 3.8 s
    move->Hit(300);
    EXPECT_EQ(move->playerPro.Hp, 1000) << "shielded";
    EXPECT_EQ(Flash(), 0) << "no flash either";
    // Adds 0.3 s to the 3.8, which makes 4.1 s, so the same hit of 300 now counts.
    Frames(15, 0.02f);  // past 4 s
    EXPECT_FALSE(move->revive);
    EXPECT_FALSE(move->reviveFx->activeSelf());
    move->Hit(300);
    EXPECT_EQ(move->playerPro.Hp, 700);
}

TEST_F(SoldierHealth, HitsAreIgnoredOnceTheRunIsOver) {
    // The state is set without a death, so the soldier has full hit points and it is the state
    // alone that turns the hit away.
    gm->gameState = GameState::End;
    move->Hit(100);
    EXPECT_EQ(move->playerPro.Hp, 1000);
    EXPECT_FALSE(move->hit);
}

}  // namespace
