#include "game/ui/GetSkinManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/audio/SoundManager.h"
#include "game/level/MapManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
const bool registered =
    engine::RegisterComponent<GetSkinManager>("GetSkinManager").Method("Return", &GetSkinManager::Return);
}

void GetSkinManager::OnFrame() {
    if (!closePending_) return;
    closePending_ = false;
    Return();
}

void GetSkinManager::GoOn() { MapManager::GetInstance().Success(); }

void GetSkinManager::Return() {
    UIManager::GetInstance().HideGetSkinView();
    GoOn();
    SoundManager::GetInstance().ClickBtn();
}

}  // namespace game
