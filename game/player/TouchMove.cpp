#include "game/player/TouchMove.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/player/MoveController.h"
#include "game/ui/GameUIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<TouchMove>("TouchMove");

MoveController* Character() {
    GameManager* gm = GameManager::instance;
    engine::GameObject* player = gm ? gm->Player.get() : nullptr;
    return player ? player->GetComponent<MoveController>() : nullptr;
}
}  // namespace

void TouchMove::OnPointerDown(const engine::PointerEvent&) {
    if (GameUIManager* screen = GameUIManager::instance) screen->leaderHide = true;
    if (MoveController* move = Character()) move->SetMouseDownMeg();
}

void TouchMove::OnPointerUp(const engine::PointerEvent&) {
    if (MoveController* move = Character()) move->SetMouseUpMeg();
}

}  // namespace game
