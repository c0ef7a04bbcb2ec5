#pragma once
// The one place a projectile's damage is handed over: the character's projectiles hurt enemies
// (Enemy.Hit), the enemies' hurt the character (MoveController.Hit). Whether a hit counts
// (dead, revived, game over) is for the victim to decide.
#include "game/core/GunTypes.h"

namespace engine {
class GameObject;
}

namespace game {

enum class HitTarget { None, Enemy, Player };

// Hits `victim` with `atk` if it is of the other side than `side`; None otherwise (walls,
// floors, a body of the shooter's own side). `shooter`, when known, is the enemy that fired:
// the soldier keeps the one whose hit brought him down.
HitTarget DeliverHit(engine::GameObject& victim, int atk, BulletMaster side, engine::GameObject* shooter = nullptr);

// Hears every hit delivered, after the victim's Hit: a debug overlay's hit log, or a test that
// watches the damage leave the projectiles. One listener at a time; none by default.
class HitListener {
public:
    virtual ~HitListener() = default;
    virtual void OnHit(engine::GameObject& victim, int atk, HitTarget target) = 0;
};
void SetHitListener(HitListener* listener);

}  // namespace game
