#include "game/ui/GameUIManager.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

GameUIManager* GameUIManager::instance = nullptr;

namespace {
const bool registered =
    engine::RegisterComponent<GameUIManager>("GameUIManager").Method("ShowMoney", &GameUIManager::ShowMoney);
}

void GameUIManager::OnCreate() { instance = this; }

void GameUIManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void GameUIManager::ShowMoney() {
    // PENDING: the money and diamond texts of the game screen show the saved amounts here once
    // the interface toolkit and the game screen's layout exist (screens issue).
}

}  // namespace game
