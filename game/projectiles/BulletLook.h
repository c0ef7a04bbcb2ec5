#pragma once
// Bullets of the same gun share one template and one pool, whoever fires them, so a bullet is
// painted for its side each time it leaves a barrel: the player's warm yellow, the enemies'
// hot pink-red (slug and trail alike).
#include "game/core/GunTypes.h"

namespace engine {
class GameObject;
}

namespace game {

void PaintBulletForSide(engine::GameObject& bullet, BulletMaster side);

}  // namespace game
