/*
 * Shows an enemy's state as a sprite above it. The first frame makes the sign's object and starts
 * it on the patrol picture; later frames translate the enemy's state through SignFor and change
 * the sprite when the answer differs. Without an Enemy beside it, or with the option off, sign_
 * stays empty, and both OnFrame and Showing stop at that test.
 */
#include "game/enemies/EnemyStateSign.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Enemy.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<EnemyStateSign>("EnemyStateSign")
                            .Field("patrol_sprite", &EnemyStateSign::patrol_sprite)
                            .Field("alerted_sprite", &EnemyStateSign::alerted_sprite)
                            .Field("size", &EnemyStateSign::size)
                            .Field("offset", &EnemyStateSign::offset);
}

void EnemyStateSign::OnFirstFrame() {
    enemy_ = GetComponent<Enemy>();
    if (!enemy_ || !sign_palette::ColourSafeSignsOn(world())) return;
    // Under the bar, which the enemy turns to the camera every step and hides at its death.
    engine::GameObject* bar = enemy_->HpBg.get();
    engine::GameObject& sign = world().CreateObject("StateSign", bar ? bar : &gameObject());
    // Without a bar the sign hangs on the enemy itself and needs the extra height: the default
    // offset of 0.7 becomes 3.0.
    sign.transform().SetLocalPosition(bar ? offset : offset + glm::vec3(0, 2.3f, 0));
    auto& picture = sign.AddComponent<engine::SpriteRenderer>();
    picture.size = size;
    // Room for either name, so switching between them in play takes nothing from the heap.
    picture.sprite.reserve(std::max(patrol_sprite.size(), alerted_sprite.size()));
    sign_ = &sign;
    picture_ = &picture;
    Show(sign_palette::SignKind::Patrol);
}

bool EnemyStateSign::Showing() const { return sign_ && enemy_ && !enemy_->IsDeath(); }

void EnemyStateSign::OnFrame() {
    if (!sign_ || !enemy_ || enemy_->IsDeath()) return;
    const sign_palette::SignKind wanted = sign_palette::SignFor(enemy_->GetState());
    // Keep means the state has no sign of its own, so the last one stays up.
    if (wanted != sign_palette::SignKind::Keep && wanted != kind_) Show(wanted);
}

void EnemyStateSign::Show(sign_palette::SignKind kind) {
    kind_ = kind;
    if (engine::SpriteRenderer* picture = picture_.get())
        picture->sprite = kind == sign_palette::SignKind::Alerted ? alerted_sprite : patrol_sprite;
}

}  // namespace game
