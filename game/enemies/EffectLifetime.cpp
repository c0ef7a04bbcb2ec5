/*
 * Adds up frame time and destroys the effect's object once its limit is reached: with 1 second and
 * frames of 0.25, on the fourth. It also registers and defines the event receiver of enemy models.
 */
#include "game/enemies/EffectLifetime.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyModelEvents.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<EffectLifetime>("EffectLifetime")
                            .Field("seconds", &EffectLifetime::seconds) &&
                        engine::RegisterComponent<EnemyModelEvents>("EnemyModelEvents")
                            .Method("StrikeHit", &EnemyModelEvents::StrikeHit);
}

void EffectLifetime::OnFrame() {
    age += world().time().deltaTime;
    if (age >= seconds) world().Destroy(&gameObject());
}

// Passes the event up the hierarchy; without an Enemy there it is dropped.
void EnemyModelEvents::StrikeHit() {
    if (Enemy* enemy = gameObject().GetComponentInParent<Enemy>()) enemy->StrikeHit();
}

}  // namespace game
