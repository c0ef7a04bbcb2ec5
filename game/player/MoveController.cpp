#include "game/player/MoveController.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

namespace {
const bool registered =
    engine::RegisterComponent<MoveController>("MoveController").Method("SetMouseUpMeg", &MoveController::SetMouseUpMeg);
}

void MoveController::SetMouseUpMeg() {
    move = false;
    // PENDING: the joystick knob goes back to its rest point and its base is hidden once the
    // game screen exists; movement, aim and shooting arrive with the soldier issue.
}

}  // namespace game
