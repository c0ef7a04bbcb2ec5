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

void GetSkinManager::OnShow() { StartSequence(CloseNextFrame()); }

engine::Sequence GetSkinManager::CloseNextFrame() {
    co_await engine::WaitFrames{1};
    Return();
}

void GetSkinManager::GoOn() { MapManager::GetInstance().Success(); }

void GetSkinManager::Return() {
    UIManager::GetInstance().HideGetSkinView();
    GoOn();
    SoundManager::GetInstance().ClickBtn();
}

}  // namespace game
