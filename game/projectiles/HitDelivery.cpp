/*
 * Routes a projectile's damage by the shooter's side: the opposing component is looked up on the
 * victim and given the hit, then the registered listener is told.
 */
#include "game/projectiles/HitDelivery.h"

#include "engine/core/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/player/MoveController.h"

namespace game {

namespace {
HitListener* listener = nullptr;
}

// The pointer is kept as is and not owned, so a listener must be replaced or cleared with null
// before it is destroyed.
void SetHitListener(HitListener* l) { listener = l; }

HitTarget DeliverHit(engine::GameObject& victim, int atk, BulletMaster side, engine::GameObject* shooter) {
    HitTarget target = HitTarget::None;
    if (side == BulletMaster::Player) {
        if (auto* enemy = victim.GetComponent<Enemy>()) {
            enemy->Hit(atk);
            target = HitTarget::Enemy;
        }
    } else if (side == BulletMaster::Enemy) {
        if (auto* player = victim.GetComponent<MoveController>()) {
            player->HitFrom(atk, shooter);
            target = HitTarget::Player;
        }
    }
    if (target != HitTarget::None && listener) listener->OnHit(victim, atk, target);
    return target;
}

}  // namespace game
