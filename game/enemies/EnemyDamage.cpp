// The enemy's hit points: the hit flash, the bar with its draining trailing part, the boss's
// second phase at half hit points, the turn to chase after a hit, and death with its coins.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/ui/GameUIManager.h"
#include "game/enemies/EnemyVision.h"
#include "game/enemies/VisionTarget.h"
#include "game/level/MapManager.h"
#include "game/core/GameLook.h"

namespace game {

namespace names = enemy_names;

namespace {
// Every part of the body or head flashes, not only its first: the models are built of parts.
void SetFlash(engine::GameObject* model, float value) {
    if (!model) return;
    static std::vector<engine::Material*> parts;  // scratch, kept between hits
    // Room for any model's parts at the first hit, not a few more at each larger model's hit.
    if (parts.capacity() < 32) parts.reserve(32);
    parts.clear();
    model->GetComponentsInChildren<engine::Material>(parts, true);
    for (engine::Material* material : parts) material->SetFloat(kHitFlashProperty, value);
}
}  // namespace

float Enemy::ComputeMaxHp() const {
    const int levelNum = GameManager::levelNum;
    const LevelTable& levels = MapManager::GetInstance().allLevelData;
    const auto level = levels.find(LevelRowKey(levelNum));
    const int bodyIndex = body ? body->siblingIndex() : 0;
    const SkinTable& bodies = GameManager::GetInstance().allBodyData;
    const auto bodyRow = bodies.find(BodyRowKey(bodyIndex));
    if (level == levels.end() || bodyRow == bodies.end()) {
        // A setup error: the hit points cannot be formed. Say which record is missing.
        const std::string missing = level == levels.end() ? "LevelData row \"" + LevelRowKey(levelNum) + "\""
                                                          : "BodyData row \"" + BodyRowKey(bodyIndex) + "\"";
        std::fprintf(stderr, "enemy \"%s\": hit points need %s\n", gameObject().name().c_str(), missing.c_str());
        return 1.0f;
    }
    const float hp = static_cast<float>(level->second.BaseHp + 50 * GameData::GetInstance().MiniLevelNum() +
                                        bodyRow->second.AddHp);
    return shootstate == EnemyShootType::Boss ? hp * 3.0f : hp;
}

void Enemy::InitPro(float maxHp) {
    playerPro.Init(maxHp);
    hpBar_.SetFractions(HpBg.get(), 1, 1);
}

void Enemy::SetHpBg() {
    const PlayerProperties& p = playerPro;
    if (p.MaxHp <= 0) return;
    hpBar_.SetFractions(HpBg.get(), p.Hp / p.MaxHp, p.BeforHp / p.MaxHp);
    if (shootstate == EnemyShootType::Boss)
        if (GameUIManager* screen = GameUIManager::instance) screen->ChangeBossState(p.Hp / p.MaxHp, p.BeforHp / p.MaxHp);
}

void Enemy::ChangeSkinMetarials(int num) {
    SetFlash(body.get(), static_cast<float>(num));
    SetFlash(head.get(), static_cast<float>(num));
}

void Enemy::ChangeAnimatorController(int index) {
    const std::vector<std::string>& controllers = GameManager::GetInstance().gunAnimtors;
    if (!anim || index < 0 || index >= static_cast<int>(controllers.size())) return;
    anim->SetController(controllers[static_cast<size_t>(index)]);
}

void Enemy::PrepareAnimatorControllers() {
    // The instance only: an enemy made without the main scene has no table to prepare from.
    if (anim && GameManager::instance) anim->Prepare(GameManager::instance->gunAnimtors);
}

void Enemy::HideFace() {
    if (engine::GameObject* face = FaceObject()) face->SetActive(false);
}

void Enemy::Hit(int atk) {
    GameManager& gm = GameManager::GetInstance();
    if (gm.gameState == GameState::End || IsDeath()) return;
    hit = true;
    hitTime = 0;
    ChangeSkinMetarials(1);
    PlayerProperties& p = playerPro;
    p.BeforHp = p.Hp;
    p.Hp -= static_cast<float>(atk);
    p.DisHp += atk;
    if (!Face && shootstate == EnemyShootType::Boss && p.Hp < 0.5f * p.MaxHp) {
        Face = true;
        fight = true;
        ChangeAnimatorController(5);
        if (engine::GameObject* face = FaceObject()) {
            face->SetActive(true);
            if (auto* faceAnim = face->GetComponent<engine::Animator>()) faceAnim->Play(names::kFaceFightState);
        }
    }
    if (p.Hp <= 0) {
        const int coins = world().random().Range(0, 10) - 4;
        for (int i = 0; i < coins; ++i) MapManager::GetInstance().GetProp("money", transform().position(), glm::vec3(0));
        if (gunType == GunType::SniperRifleDefault) LeaveAim();
        if (shootstate == EnemyShootType::Boss) {
            tiredTime = 10;
            tired = false;
            HideFace();
        }
        ChangeSkinMetarials(0);
        gm.EnemyDeath();
        p.Hp = 0;
        p.isDeath = true;
        Kill();
        StopMove();
    } else if (state != EnemyState::Chase && !gm.gameLeader) {
        if (engine::GameObject* player = gm.Player.get()) {
            transform().LookAt(player->transform().position());
            if (auto* vision = GetComponent<EnemyVision>()) vision->Chase(player->GetComponent<VisionTarget>());
        }
    }
    SetHpBg();
}

void Enemy::Kill() {
    for (const auto& listener : onDeath)
        if (listener) listener();
    // A strike or shot triggered in the last moments must not play after the fall.
    if (anim) {
        anim->ResetTrigger(names::kShootTrigger);
        anim->ResetTrigger(names::kReloadTrigger);
    }
    // isDeath is already set.
    SetBodyTrigger(world().random().Range(1, 3) == 1 ? names::kDeath1Trigger : names::kDeath2Trigger);
    if (HpBg) HpBg->SetActive(false);
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    // With its collider off nothing holds the body up or slows it down: the corpse is pinned
    // where it fell (kinematic, at rest) until its mini level is torn down.
    if (rigid) {
        rigid->SetVelocity(glm::vec3(0));
        rigid->SetKinematic(true);
    }
}

}  // namespace game
