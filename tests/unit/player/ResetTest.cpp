// Init, the reset for a new or rebuilt mini level: the ways back start afresh with the gun of
// slot 0, the way on by lift keeps gun, magazine and hit points and hides the soldier.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "unit/player/SoldierArena.h"

namespace {

using game::ReturnState;

// Spoils the soldier's state by hand, sets returnState and calls Init, which chooses by that value
// what to reset and what to keep. returnState therefore has to be set before Init. Ramp contact
// and walking speed are cleared on the ways back and on the way on alike, while gun, magazine and
// hit points depend on the way.
class SoldierReset : public testing_support::SoldierArena {};

TEST_F(SoldierReset, TheWaysBackTakeSlotZerosGunAndFullHealth) {
    for (ReturnState way : {ReturnState::ReturnStart, ReturnState::NoReSelf, ReturnState::Success}) {
        SCOPED_TRACE(game::ReturnStateName(way));
        // Slot 0 and the gun in hand are made to differ on each pass, so taking the slot's gun
        // shows.
        game::GameData::GetInstance().SetUseGunIndex("SniperRifleDefault", 0);
        game::GameData::GetInstance().SetUseGunName("PistolDefault");
        move->Hit(300);
        move->bulletNum = 1;
        player->transform().SetPosition({3, 0, 3});
        // Contacts are faked because the move to the origin leaves the old wall and ramp behind; a
        // count left over would keep him in wall mode or at the ramp's 130.
        move->WallCollision = 2;
        move->isCollidion = true;
        move->SlocpCollision = 1;  // standing on a ramp
        move->moveSpeed = 130;
        gm->returnState = way;
        move->Init(0);
        EXPECT_EQ(game::GameData::GetInstance().UseGunName(), "SniperRifleDefault");
        EXPECT_EQ(move->anim()->controllerPath(), "Character/SniperRifle");
        EXPECT_EQ(move->bulletNum, 5);
        EXPECT_EQ(move->playerPro.Hp, 1000);
        EXPECT_EQ(player->transform().position(), glm::vec3(0));
        EXPECT_FALSE(move->isCollidion);
        EXPECT_EQ(move->WallCollision, 0);
        EXPECT_EQ(move->SlocpCollision, 0) << "a ramp left behind counts no more";
        EXPECT_EQ(move->moveSpeed, 100);
        EXPECT_TRUE(player->Find("Model")->activeSelf());
        EXPECT_FALSE(move->body()->useGravity());
    }
}

TEST_F(SoldierReset, TheWayOnByLiftKeepsGunMagazineAndHitPoints) {
    move->Hit(300);
    move->bulletNum = 4;
    move->SlocpCollision = 1;
    move->moveSpeed = 130;
    // The sniper rifle waits in slot 0 while the pistol is in hand, so a reset that took the
    // slot's gun would show as a changed name.
    game::GameData::GetInstance().SetUseGunIndex("SniperRifleDefault", 0);
    gm->returnState = ReturnState::ReturnNextScene;
    move->Init(0);
    EXPECT_EQ(move->SlocpCollision, 0) << "the ramp of the last mini level counts no more";
    EXPECT_EQ(move->moveSpeed, 100);
    EXPECT_EQ(game::GameData::GetInstance().UseGunName(), "PistolDefault");
    // Both values lie below their full 10 and 1000, so a refill could not pass unseen.
    EXPECT_EQ(move->bulletNum, 4);
    EXPECT_EQ(move->playerPro.Hp, 700);
    EXPECT_FALSE(player->Find("Model")->activeSelf());
    EXPECT_FALSE(move->HpBg->activeSelf());
}

}  // namespace
