#include "game/player/TouchMove.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/player/MoveController.h"
#include "game/ui/GameUIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<TouchMove>("TouchMove");

}  // namespace

void TouchMove::OnPointerDown(const engine::PointerEvent& event) {
    if (finger_ != -1) return;  // another finger drives already
    GameUIManager* screen = GameUIManager::instance;
    // A fixed joystick takes only the presses that land on its base, and is driven from its
    // rest point, wherever on the base the finger came down.
    const bool fixed = screen && screen->joystickFixed();
    if (fixed && !screen->OnRestingBase(event.position)) return;
    if (screen) screen->leaderHide = true;
    MoveController* move = GameManager::PlayerController();
    if (!move) return;
    finger_ = event.pointer;
    move->touchPointer = event.pointer;
    move->SetMouseDownMeg();
    if (fixed) move->clickPos = screen->JoystickRestScreenPoint();
}

void TouchMove::OnPointerUp(const engine::PointerEvent& event) {
    if (event.pointer != finger_) return;  // not the driving finger (or a press the joystick declined)
    finger_ = -1;
    if (MoveController* move = GameManager::PlayerController()) move->SetMouseUpMeg();
    // The knob sits on the canvas by its anchored place, which the character's release leaves.
    if (GameUIManager* screen = GameUIManager::instance) screen->ResetBan();
}

}  // namespace game
