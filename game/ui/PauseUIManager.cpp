/*
 * Handles the two ways out of a pause; both set the game state before calling MapManager and play
 * the click last.
 */
#include "game/ui/PauseUIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<PauseUIManager>("PauseUIManager")
                            .Method("Continue", &PauseUIManager::Continue)
                            .Method("Return", &PauseUIManager::Return);

}  // namespace

void PauseUIManager::Continue() {
    GameManager::GetInstance().gameState = GameState::Start;
    MapManager::GetInstance().SetContinue();
    SoundManager::GetInstance().PlaySound(SoundType::BtnClick, 1.0f);
}

void PauseUIManager::Return() {
    // A pause holds the time scale at 0, so it goes back to 1 here, before the state and the map
    // change.
    world().time().timeScale = 1.0f;
    // Mini levels count from 0, so the place reached within the level is dropped.
    GameData::GetInstance().SetMiniLevelNum(0);
    GameManager::GetInstance().gameState = GameState::Ready;
    MapManager::GetInstance().Return();
    SoundManager::GetInstance().PlaySound(SoundType::BtnClick, 1.0f);
}

}  // namespace game
