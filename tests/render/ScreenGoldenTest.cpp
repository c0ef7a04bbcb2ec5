// The screens drawn over the main scene as a player sees them, compared with golden pictures:
// the start screen, the game screen with its HUD (and with an enemy grenade's landing ring on
// the floor, and with the gun in hand reloading), the pause panel, the success and fail screens, the skins screen on both tabs,
// the skin offer, the new-gun offer (free and by video), the weapons screen and its upgrade
// panel (mid-course and at the maximum), and staged scenes of play: the guide room, a fight in
// level 1, the soldier in another skin and the soldier behind a faded wall in level 7. The save stands at
// level 2 of zone 1 with some money, so every text has something to say.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "OffscreenGl.h"
#include "game/core/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/enemies/Enemy.h"
#include "game/core/GameData.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/SkinUIManager.h"
#include "game/ui/StartUIManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/WeaponUIManager.h"
#include "MainSceneShots.h"

namespace {

class ScreenGolden : public render_test::MainSceneShots {
protected:
    void PrepareSave(engine::KeyValueStore& save) override {
        SaveOfASecondLevelPlayer(save);
        save.SetString("UseGunIndex0", "PistolDefault");  // the pistol in hand, the other slots empty
        save.SetString("UseGunName", "PistolDefault");
        save.SetInt("WeaponNum", 1);
    }
    void StartLevel() {
        ASSERT_NE(game::StartUIManager::_instance, nullptr);
        game::StartUIManager::_instance->GameStart();  // what the start button does
        Frames(60);
    }
};

TEST_F(ScreenGolden, TheStartScreen) { EXPECT_TRUE(golden::MatchesGolden("screen_start", Shoot("screen_start"))); }

TEST_F(ScreenGolden, TheGameScreenWithItsHud) {
    StartLevel();
    EXPECT_TRUE(golden::MatchesGolden("screen_game", Shoot("screen_game")));
}

// A phone with a notch at the top and a home bar at the bottom: the top bar, the pause button
// and the gun slots move inside the safe rectangle, the level fills the whole screen behind.
TEST_F(ScreenGolden, TheGameScreenKeepsOutOfANotch) {
    ui->gameObject().GetComponent<engine::Canvas>()->SetSafeArea({120, 60, 0, 0});
    StartLevel();
    EXPECT_TRUE(golden::MatchesGolden("screen_game_notch", Shoot("screen_game_notch")));
}

TEST_F(ScreenGolden, AnEnemyGrenadeInFlightShowsItsLandingRingOnTheFloor) {
    StartLevel();
    // The character steps out of the lift onto the open floor, the camera following.
    engine::GameObject& player = *game::GameManager::instance->Player;
    player.transform().SetPosition(player.transform().position() + glm::vec3(0, 0, 6));
    Frames(60);
    // Thrown as a grenadier 6 ahead of the character throws at it: the launch force over the
    // first step, the horizontal velocity that reaches the target.
    const glm::vec3 target = player.transform().position();
    const glm::vec3 from = target + glm::vec3(2, 1.3f, 6);
    engine::GameObject* grenade =
        game::MapManager::instance->GetBullet(game::GunType::EnemyGrenadeDefault, from, glm::vec3(0));
    ASSERT_NE(grenade, nullptr);
    grenade->SetName("EnemyGrenadeDefault");
    grenade->SetLayer(game::Layer::EnemyGrenade);
    const glm::vec3 h = target - from;
    const glm::vec3 velocity(h.x, 2.5f, h.z);
    auto* body = grenade->GetComponent<engine::RigidBody>();
    body->AddForce({0, 980, 0});
    body->SetVelocity(velocity);
    auto* shot = grenade->GetComponent<game::ExplodingProjectileExplosion2>();
    shot->Init(10, game::BulletMaster::Enemy);
    shot->flyTime = velocity;
    EXPECT_TRUE(golden::MatchesGolden("grenade_ring", Shoot("grenade_ring", 36)));
    EXPECT_TRUE(grenade->activeSelf()) << "still in flight";
}

// The soldier's hit points over his bar, as a phone shows them: the digits (white, inside
// their dark edge) at least 14 pixels tall in the 540 x 960 window.
TEST_F(ScreenGolden, TheSoldiersHitPointsAreAtLeastFourteenPixelsTall) {
    StartLevel();
    Frames(10);
    std::vector<uint8_t> pixels;
    renderer->ReadPixels(pixels);
    const glm::ivec2 size = renderer->viewport();
    ASSERT_EQ(size, glm::ivec2(540, 960));
    engine::GameObject* number = game::GameManager::instance->Player->Find("HpBg/HpNum");
    ASSERT_NE(number, nullptr);
    const glm::vec4 clip = renderer->lastFrame().viewProj * glm::vec4(number->transform().position(), 1.0f);
    const int cx = int((clip.x / clip.w * 0.5f + 0.5f) * float(size.x)), cy = int((0.5f - clip.y / clip.w * 0.5f) * float(size.y));
    int top = size.y, bottom = -1;
    for (int y = std::max(cy - 30, 0); y < std::min(cy + 30, size.y); ++y)
        for (int x = std::max(cx - 50, 0); x < std::min(cx + 50, size.x); ++x) {
            const uint8_t* p = &pixels[(size_t(y) * size_t(size.x) + size_t(x)) * 4];
            if (std::min({p[0], p[1], p[2]}) > 235) top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GE(bottom, 0) << "no number near " << cx << "," << cy;
    EXPECT_GE(bottom - top + 1, 14) << "the digits are " << bottom - top + 1 << " px tall";
}

TEST_F(ScreenGolden, TheReloadCoversTheSlotInsideItsRoundedFrame) {
    StartLevel();
    ASSERT_NE(game::GameUIManager::instance, nullptr);
    game::GameUIManager::instance->SetGunMsg(0, true);  // the magazine empty: the reload starts
    EXPECT_TRUE(golden::MatchesGolden("slot_reload", Shoot("slot_reload", 20)));
}

TEST_F(ScreenGolden, ThePausePanel) {
    StartLevel();
    ui->OpenPauseView();
    EXPECT_TRUE(golden::MatchesGolden("screen_pause", Shoot("screen_pause")));
}

TEST_F(ScreenGolden, TheSuccessScreen) {
    StartLevel();
    ui->HideGameView();
    ui->OpenSuccessView();
    EXPECT_TRUE(golden::MatchesGolden("screen_success", Shoot("screen_success", 90)));
}

TEST_F(ScreenGolden, TheFailScreen) {
    StartLevel();
    ui->HideGameView();
    ui->OpenFailView();
    EXPECT_TRUE(golden::MatchesGolden("screen_fail", Shoot("screen_fail", 90)));
}

// The guide level on a fresh save, staged: the start button's work done, the soldier carried
// into the first room, where he fires at the first enemy as soon as it is in range.
class GuideGolden : public ScreenGolden {
protected:
    void PrepareSave(engine::KeyValueStore&) override {}  // a first run: the starting progress
};

TEST_F(GuideGolden, TheGuideRoomFromAbove) {
    StartLevel();
    EXPECT_TRUE(golden::MatchesGolden("guide_room", Shoot("guide_room", 10)));
}

// The soldier in head 7 and body 12 at level 1, staged: a few steps out of the lift, where
// the camera shows him whole.
class SkinnedSoldierGolden : public ScreenGolden {
protected:
    void PrepareSave(engine::KeyValueStore& save) override {
        ScreenGolden::PrepareSave(save);
        save.SetInt("LevelNum", 1);
        save.SetInt("Money", 0);
        save.SetInt("Diamond", 0);
        save.SetInt("HeadIndex", 7);
        save.SetInt("BodyIndex", 12);
    }
};

TEST_F(SkinnedSoldierGolden, TheSoldierInAnotherSkin) {
    StartLevel();
    game::GameManager::instance->Player->transform().SetPosition({0, 0, 4});
    EXPECT_TRUE(golden::MatchesGolden("level1_skin_7_12", Shoot("level1_skin_7_12", 10)));
}

// A fight in level 1, staged: the soldier a few steps out of the lift, the nearest enemy put
// in his range ahead and to the side of him, the joystick let go so that he turns and fires;
// the picture a fixed moment later, whatever the built-in player would have done.
class FightGolden : public ScreenGolden {
protected:
    void PrepareSave(engine::KeyValueStore& save) override {
        ScreenGolden::PrepareSave(save);
        save.SetInt("LevelNum", 1);
        save.SetInt("UnlockBodyIndex1", 1);
        save.SetInt("BodyIndex", 1);
    }
};

TEST_F(FightGolden, TheSoldierFiresAtAnEnemyInRange) {
    StartLevel();
    engine::GameObject& player = *game::GameManager::instance->Player;
    player.transform().SetPosition({0, 0, 5});
    const std::vector<engine::ObjectRef>& enemies = game::GameManager::instance->EnemyList;
    ASSERT_FALSE(enemies.empty());
    engine::GameObject* enemy = enemies.front().get();
    ASSERT_NE(enemy, nullptr);
    enemy->transform().SetPosition({3, 0, 11});
    enemy->transform().LookAt({0, 0, 5});
    EXPECT_TRUE(golden::MatchesGolden("level1_fight", Shoot("level1_fight", 40)));
}

// Level 1, staged: three enemies in a row ahead of the soldier, each facing him (the camera's
// way), killed at once; the picture once their falls are over. A corpse must read as lying on
// the floor, not as a figure still standing.
TEST_F(FightGolden, TheFallenLieAcrossTheView) {
    StartLevel();
    game::GameManager::instance->Player->transform().SetPosition({0, 0, 4});
    const std::vector<engine::ObjectRef>& enemies = game::GameManager::instance->EnemyList;
    ASSERT_GE(enemies.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* e = enemies[size_t(i)].get();
        ASSERT_NE(e, nullptr);
        e->transform().SetPosition({-3.0f + 3.0f * float(i), 0, 10});
        e->transform().LookAt({-3.0f + 3.0f * float(i), 0, 0});
        e->GetComponent<game::Enemy>()->Hit(1000000);
    }
    EXPECT_TRUE(golden::MatchesGolden("fallen_enemies", Shoot("fallen_enemies", 90)));
}

// Level 7's first room: the start lift stands behind a tall block of wall nearer the camera,
// which fades while it hides the soldier, so he and his bar show through it.
class NearWallGolden : public ScreenGolden {
protected:
    void PrepareSave(engine::KeyValueStore& save) override {
        ScreenGolden::PrepareSave(save);
        save.SetInt("LevelNum", 7);
    }
};

TEST_F(NearWallGolden, TheSoldierShowsThroughTheWallBetweenHimAndTheCamera) {
    StartLevel();
    const std::string shot = Shoot("level7_see_through", 30);
    EXPECT_GT(renderer->scene().fadedBoxes(), 0) << "the wall in front of the lift is drawn whole";
    EXPECT_TRUE(golden::MatchesGolden("level7_see_through", shot));
}

// Level 3 from the start button on: the first enemy to see the soldier (the alert mark over its
// head), then the sniper taking aim (its aiming line to him) and firing (the flash at its
// muzzle). Each of those is what warns the player, and must read at phone size.
class SniperGolden : public ScreenGolden {
protected:
    void PrepareSave(engine::KeyValueStore& save) override {
        ScreenGolden::PrepareSave(save);
        save.SetInt("LevelNum", 9);  // its first mini level has a sniper who sees the lift
    }
    game::Enemy* Sniper() {
        for (const engine::ObjectRef& ref : game::GameManager::instance->EnemyList)
            if (engine::GameObject* e = ref.get())
                if (auto* enemy = e->GetComponent<game::Enemy>(); enemy && enemy->gunType == game::GunType::SniperRifleDefault)
                    return enemy;
        return nullptr;
    }
};

TEST_F(SniperGolden, TheSniperSeesTakesAimAndFires) {
    ASSERT_NE(game::StartUIManager::_instance, nullptr);
    game::StartUIManager::_instance->GameStart();
    game::Enemy* sniper = Sniper();
    ASSERT_NE(sniper, nullptr);
    // The first frame an alert mark shows over an enemy that has seen the soldier.
    auto alertShown = [&] {
        for (size_t i = 0; i < world->rootCount(); ++i)
            if (world->root(i)->name() == "Exclama" && world->root(i)->activeInHierarchy()) return true;
        return false;
    };
    int frames = 0;
    while (!alertShown() && frames < 600) Frames(1), ++frames;
    ASSERT_TRUE(alertShown()) << "no enemy saw the soldier";
    EXPECT_TRUE(golden::MatchesGolden("enemy_alert", Shoot("enemy_alert", 4)));
    frames = 0;
    while (!sniper->IsAiming() && frames < 600) Frames(1), ++frames;
    ASSERT_TRUE(sniper->IsAiming()) << "the sniper never took aim";
    EXPECT_TRUE(golden::MatchesGolden("sniper_aim", Shoot("sniper_aim", 20)));
    // Its shot: the flash at the muzzle, the moment its aim ends.
    frames = 0;
    while (sniper->IsAiming() && frames < 600) Frames(1), ++frames;
    EXPECT_TRUE(golden::MatchesGolden("sniper_flash", Shoot("sniper_flash", 1)));
}

// Later in the game: three bodies and two heads owned, the next of each available for a video
// and the rest locked, so each list shows its three kinds of card.
class SkinScreenGolden : public ScreenGolden {
protected:
    void PrepareSave(engine::KeyValueStore& save) override {
        ScreenGolden::PrepareSave(save);
        save.SetInt("LevelNum", 5);
        for (int k : {0, 1, 2}) save.SetInt("UnlockBodyIndex" + std::to_string(k), 1);
        for (int k : {0, 1}) save.SetInt("UnlockHeadIndex" + std::to_string(k), 1);
        save.SetInt("BodyIndex", 2);
        save.SetInt("HeadIndex", 1);
    }
};

TEST_F(SkinScreenGolden, TheSkinsScreenOnTheHeadTab) {
    ui->OpenSkinView();
    EXPECT_TRUE(golden::MatchesGolden("screen_skins_head", Shoot("screen_skins_head")));
}

TEST_F(SkinScreenGolden, TheSkinsScreenOnTheBodyTab) {
    ui->OpenSkinView();
    game::SkinUIManager::_instance->OpenBodyGroup();
    EXPECT_TRUE(golden::MatchesGolden("screen_skins_body", Shoot("screen_skins_body")));
}

TEST_F(SkinScreenGolden, TheSkinOfferAfterAWin) {
    // The win that raised the count to 5 offers body 3.
    ui->OpenGetSkinView();
    EXPECT_TRUE(golden::MatchesGolden("screen_skin_offer", Shoot("screen_skin_offer", 90)));
}

// The new-gun offer after the second win (the sub-machine gun, granted by the win: the plain
// get button, no decline) and after the fourth (the hunting rifle: the video sign and the
// decline).
class NewGunOfferGolden : public ScreenGolden {
protected:
    void Offer(int levelNum) {
        game::GameData::GetInstance().SetLevelNum(levelNum);
        ui->OpenGetNewGunView();
    }
};

TEST_F(NewGunOfferGolden, TheFreeGunOfTheSecondWin) {
    Offer(2);
    EXPECT_TRUE(golden::MatchesGolden("screen_new_gun_free", Shoot("screen_new_gun_free", 90)));
}

TEST_F(NewGunOfferGolden, TheVideoGunOfTheFourthWin) {
    Offer(4);
    EXPECT_TRUE(golden::MatchesGolden("screen_new_gun_video", Shoot("screen_new_gun_video", 90)));
}

// Four guns owned in the four slots, the sniper rifle in hand (so the list has slid to it) and
// the SMG upgraded with a break-through; the hunting rifle and the grenade launcher listed and
// still locked, the first in view with its video button.
class WeaponScreenGolden : public ScreenGolden {
protected:
    void PrepareSave(engine::KeyValueStore& save) override {
        ScreenGolden::PrepareSave(save);
        save.SetInt("LevelNum", 5);
        save.SetInt("WeaponNum", 4);
        const char* guns[] = {"SniperRifleDefault", "AssaultRifleDefault", "SMGDefault", "PistolDefault"};
        for (int i = 0; i < 4; ++i) {
            save.SetInt(guns[i], 1);
            save.SetString("UseGunIndex" + std::to_string(i), guns[i]);
        }
        save.SetString("UseGunName", "SniperRifleDefault");
        save.SetInt("SMGDefaultLevelNum", 7);
        save.SetInt("SMGDefaultLevelBreakNum", 1);
        save.SetInt("Diamond", 400);
    }
};

TEST_F(WeaponScreenGolden, TheWeaponsScreenWithItsFourSlots) {
    ui->OpenWeaponView();
    EXPECT_TRUE(golden::MatchesGolden("screen_weapons", Shoot("screen_weapons")));
}

TEST_F(WeaponScreenGolden, TheUpgradePanelMidCourse) {
    ui->OpenWeaponView();
    game::WeaponUIManager::_instance->OpenWeaponLevelUp("SMGDefault");
    EXPECT_TRUE(golden::MatchesGolden("screen_gun_upgrade", Shoot("screen_gun_upgrade")));
}

TEST_F(WeaponScreenGolden, TheUpgradePanelAtTheMaximum) {
    store->SetInt("PistolDefaultLevelNum", 30);
    store->SetInt("PistolDefaultLevelBreakNum", 5);
    ui->OpenWeaponView();
    game::WeaponUIManager::_instance->OpenWeaponLevelUp("PistolDefault");
    EXPECT_TRUE(golden::MatchesGolden("screen_gun_upgrade_max", Shoot("screen_gun_upgrade_max")));
}

}  // namespace
