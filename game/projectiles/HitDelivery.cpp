#include "game/projectiles/HitDelivery.h"

#include "engine/core/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/player/MoveController.h"

namespace game {

namespace {
HitListener* listener = nullptr;
}

void SetHitListener(HitListener* l) { listener = l; }

HitTarget DeliverHit(engine::GameObject& victim, int atk, BulletMaster side) {
    HitTarget target = HitTarget::None;
    if (side == BulletMaster::Player) {
        if (auto* enemy = victim.GetComponent<Enemy>()) {
            enemy->Hit(atk);
            target = HitTarget::Enemy;
        }
    } else if (side == BulletMaster::Enemy) {
        if (auto* player = victim.GetComponent<MoveController>()) {
            player->Hit(atk);
            target = HitTarget::Player;
        }
    }
    if (target != HitTarget::None && listener) listener->OnHit(victim, atk, target);
    return target;
}

}  // namespace game
