#include "game/ui/GetNewGunUIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/level/MapManager.h"
#include "game/sdk/QuillSdk.h"
#include "game/ui/GetSkinManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<GetNewGunUIManager>("GetNewGunUIManager")
                            .Method("Hide", &GetNewGunUIManager::Hide)
                            .Method("NoThanks", &GetNewGunUIManager::NoThanks);
}

void GetNewGunUIManager::OnFrame() {
    if (!closePending_) return;
    closePending_ = false;
    NoThanks();
}

void GetNewGunUIManager::GoOn() {
    UIManager& ui = UIManager::GetInstance();
    if (QuillSdk::Instance().HasVideo() && GetSkinManager::OffersSkinAt(GameData::GetInstance().LevelNum())) {
        ui.OpenGetSkinView();
    } else {
        MapManager::GetInstance().Success();
    }
}

void GetNewGunUIManager::Hide() {
    GoOn();
    UIManager::GetInstance().HideGetNewGunView();
}

void GetNewGunUIManager::NoThanks() {
    Hide();
    SoundManager::GetInstance().ClickBtn();
}

}  // namespace game
