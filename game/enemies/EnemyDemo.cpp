/*
 * Links an enemy's events and movement to its animation and effects. The first frame finds the
 * model's animator and subscribes to the vision's death, alert and touch lists; from then on those
 * callbacks spawn effects or start a melee strike. Independently of them, each frame copies the
 * enemy's movement into two animator flags.
 */
#include "game/enemies/EnemyDemo.h"

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/EffectRecycler.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyNames.h"
#include "game/enemies/EnemyStateSign.h"
#include "game/enemies/EnemyVision.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<EnemyDemo>("EnemyDemo")
                            .Field("exclama_prefab", &EnemyDemo::exclama_prefab)
                            .Field("death_fx_prefab", &EnemyDemo::death_fx_prefab)
                            .NeedsChild(enemy_names::kModel)
                            .NeedsOnChild(enemy_names::kModel,
                                          engine::Needs().Bools({enemy_names::kMoveBool, enemy_names::kRunBool}));
}

void EnemyDemo::OnFirstFrame() {
    if (engine::GameObject* model = gameObject().Find(enemy_names::kModel))
        animator = model->GetComponent<engine::Animator>();
    enemy = GetComponent<EnemyVision>();
    // Without a vision nothing is subscribed, and OnFrame and OnTouch both test enemy before using
    // it.
    if (!enemy) return;
    // The lambdas capture this, so the component must outlive any call made through these lists.
    enemy->onDeath.push_back([this] { OnDeath(); });
    enemy->onAlert.push_back([this](const glm::vec3&) { OnAlert(); });
    enemy->onTouchTarget.push_back([this](VisionTarget*) { OnTouch(); });
}

void EnemyDemo::OnFrame() {
    engine::Animator* body = animator.get();  // resolved once for the frame
    if (!body || !enemy || !enemy->GetEnemy()) return;
    const Enemy& e = *enemy->GetEnemy();
    // A rotation value above 10 sets the flag too, so turning on the spot counts as moving.
    body->SetBool(enemy_names::kMoveBool, glm::length(e.GetMove()) > 0.5f || e.GetRotationVelocity() > 10);
    body->SetBool(enemy_names::kRunBool, e.IsRunning());
}

void EnemyDemo::OnAlert() {
    // The colour-safe state sign, when shown, is the alert mark itself: it turns to its "!".
    if (const EnemyStateSign* sign = GetComponent<EnemyStateSign>(); sign && sign->Showing()) return;
    if (const engine::GameObject* fx = exclama_prefab.get())
        engine::EffectRecycler::Of(world()).Spawn(*fx, nullptr, transform().position() + glm::vec3(0, 2, 0),
                                                  glm::quat(1, 0, 0, 0));
}

void EnemyDemo::OnTouch() {
    Enemy* e = enemy ? enemy->GetEnemy() : nullptr;
    // Only a Melee enemy that is not already shooting strikes; touches at other times are dropped,
    // not queued.
    if (e && !e->IsShooting() && e->shootstate == EnemyShootType::Melee) e->CutKill();
}

void EnemyDemo::OnDeath() {
    // The template's own rotation is kept here, whereas the alert mark is spawned with the
    // identity rotation.
    if (const engine::GameObject* fx = death_fx_prefab.get())
        engine::EffectRecycler::Of(world()).Spawn(*fx, nullptr, transform().position() + glm::vec3(0, 0.5f, 0),
                                                  fx->transform().localRotation());
}

}  // namespace game
