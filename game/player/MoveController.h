#pragma once
// The character controller: moves the soldier under the joystick and aims when it is let go.
#include "engine/core/Component.h"

namespace game {

class MoveController : public engine::Component {
public:
    bool move = false;  // the joystick is held

    // The joystick was let go.
    void SetMouseUpMeg();
};

}  // namespace game
