#pragma once
// The character controller: moves the soldier under the joystick and aims when it is let go.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/PlayerProperties.h"

namespace engine {
class RigidBody;
}

namespace game {

class MoveController : public engine::Component {
public:
    engine::ObjectRef HpBg;      // the hit-point bar over the head
    engine::ObjectRef gunScope;  // the aim ring at the feet

    bool move = false;          // the joystick is held
    bool isCollidion = false;   // touching a wall
    int WallCollision = 0;      // walls touched
    float moveSpeed = 100;
    PlayerProperties playerPro;  // hit points

    engine::RigidBody* body() const;

    // Reset for a new or rebuilt mini level (the argument is not used; the branch follows
    // GameManager.returnState).
    void Init(int state);
    // The joystick was let go.
    void SetMouseUpMeg();
    // Revival after a rewarded video.
    void ReSelf();
    // A hit of `atk` points from an enemy bullet or grenade.
    void Hit(int atk);
};

}  // namespace game
