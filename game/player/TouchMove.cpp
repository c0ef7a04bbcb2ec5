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

void TouchMove::OnPointerDown(const engine::PointerEvent&) {
    if (GameUIManager* screen = GameUIManager::instance) screen->leaderHide = true;
    if (MoveController* move = GameManager::PlayerController()) move->SetMouseDownMeg();
}

void TouchMove::OnPointerUp(const engine::PointerEvent&) {
    if (MoveController* move = GameManager::PlayerController()) move->SetMouseUpMeg();
    // The knob sits on the canvas by its anchored place, which the character's release leaves.
    if (GameUIManager* screen = GameUIManager::instance) screen->ResetBan();
}

}  // namespace game
