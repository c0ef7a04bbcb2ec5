// Hit points and their bar, the hit flash, death in slowed time, and revival with a shield.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/player/SoldierNames.h"
#include "game/player/MoveControllerParts.h"
#include "game/player/SkinController.h"
#include "game/ui/OptionsShake.h"
#include "game/ui/UIManager.h"

namespace game {

using namespace move_parts;

// Fills the hit points for a new life. The body skin raises them above the base of 1000, so an
// AddHp of 200 gives 1200; a skin with no row adds 0. The head row's AddHp goes into headAtk
// instead and counts as damage, not health.
void MoveController::InitPro() {
    GameManager& manager = GameManager::GetInstance();
    GameData& data = GameData::GetInstance();
    auto bonus = [](const SkinTable& table, const std::string& key) {
        auto it = table.find(key);
        return it == table.end() ? 0 : it->second.AddHp;
    };
    const float h = 1000.0f + static_cast<float>(bonus(manager.allBodyData, BodyRowKey(data.BodyIndex())));
    headAtk = bonus(manager.allHeadData, HeadRowKey(data.HeadIndex()));
    playerPro.DisHp = 0;
    playerPro.Hp = playerPro.MaxHp = playerPro.BeforHp = h;
    playerPro.isDeath = false;
    hpBar_.SetFractions(HpBg.get(), 1, 1);
    hpBar_.SetNumber(HpBg.get(), h, true);
}

void MoveController::SetHpBg() {
    engine::GameObject* bar = HpBg.get();
    // MaxHp is the divisor below, so nothing is drawn until InitPro has set it.
    if (!bar || playerPro.MaxHp <= 0) return;
    hpBar_.SetFractions(bar, playerPro.Hp / playerPro.MaxHp, playerPro.BeforHp / playerPro.MaxHp);
    hpBar_.SetNumber(bar, playerPro.Hp, false);
}

void MoveController::HitFrom(int atk, engine::GameObject* from) {
    GameManager& manager = GameManager::GetInstance();
    // Hits after the end of the game, after death or under the shield are dropped whole: no flash,
    // no shake, no damage counted.
    if (manager.gameState == GameState::End || playerPro.isDeath || revive) return;
    ShakeFeedback::SoldierHit();
    hitTime = 0;
    hit = true;
    if (SkinController* s = skin()) s->ChangeSkinMetarials(1);
    // Keeps the value from before this hit for the bar's second fraction: 1000 points hit for 300
    // show 0.7 and 1.0.
    playerPro.BeforHp = playerPro.Hp;
    playerPro.Hp -= static_cast<float>(atk);
    playerPro.DisHp += atk;
    if (playerPro.Hp <= 0) {
        // A fatal hit takes back the flash material set a few lines above.
        if (SkinController* s = skin()) s->ChangeSkinMetarials(0);
        manager.gameState = GameState::End;
        MapManager::GetInstance().SetOver();
        if (engine::Animator* a = anim()) a->SetTrigger(soldier_names::kDeathTriggers[world().random().Range(1, 3) - 1]);
        // Clamped before SetHpBg runs below, so an overkill does not give the bar a negative
        // fraction or number.
        playerPro.Hp = 0;
        playerPro.isDeath = true;
        killedBy = from;
        GameManager::GetInstance().deathsThisRun += 1;
        StartSequence(DeathTime());
    }
    SetHpBg();
}

engine::Sequence MoveController::DeathTime() {
    world().time().timeScale = 0.1f;
    co_await engine::WaitSeconds{0.25};  // 2.5 s of real time at a tenth of the speed
    // Full speed returns before the fail view opens; otherwise the whole world would stay at a
    // tenth of its pace.
    world().time().timeScale = 1.0f;
    UIManager::GetInstance().OpenFailView();
}

void MoveController::ReSelf() {
    GameManager::GetInstance().revivalsThisRun += 1;
    revive = true;
    if (engine::RigidBody* rigid = body()) rigid->SetVelocity(glm::vec3(0));
    // Wall contacts are forgotten by hand. If their ends are reported later, OnContactEnd holds
    // the count at 0.
    isCollidion = false;
    WallCollision = 0;
    move = false;
    if (engine::GameObject* fx = reviveFx.get()) {
        fx->SetActive(true);
        if (auto* particles = fx->GetComponent<engine::ParticleSystem>()) particles->Play();
        PlayFrom(fx->Find(soldier_names::kShieldFx), soldier_names::kShieldState);
    }
    SetGun(true, 0);
    // Clears isDeath, but HitFrom keeps refusing hits while revive is up, until OnFrame lowers it.
    InitPro();
    if (engine::Animator* a = anim()) {
        a->Play(soldier_names::kIdle);
        a->SetBool(soldier_names::kMove, false);
        a->SetBool(soldier_names::kRun, false);
        a->SetBool(soldier_names::kSurprised, false);
    }
}

void MoveController::OnFrame() {
    if (!revive) return;
    reviveTime -= world().time().deltaTime;
    if (reviveTime <= 0) {
        // Refilled here, so the next revival starts with a full shield.
        reviveTime = 4;
        revive = false;
        Show(reviveFx.get(), false);
    }
}

}  // namespace game
