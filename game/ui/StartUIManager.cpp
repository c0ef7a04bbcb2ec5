#include "game/ui/StartUIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

StartUIManager* StartUIManager::_instance = nullptr;

namespace {
const bool registered =
    engine::RegisterComponent<StartUIManager>("StartUIManager").Method("GameStart", &StartUIManager::GameStart);
}

StartUIManager& StartUIManager::GetInstance() {
    if (!_instance) engine::World::Current().CreateObject("StartUIManager").AddComponent<StartUIManager>();
    return *_instance;
}

void StartUIManager::OnCreate() { _instance = this; }

void StartUIManager::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}

void StartUIManager::OnShow() {
    // PENDING: the money and diamond texts, the zone text, the level picture and the progress
    // bar are laid out here with the screens issue; the start music plays already.
    SoundManager::GetInstance().PlayMusic(1.0f);
}

void StartUIManager::GameStart() {
    GameManager& game = GameManager::GetInstance();
    game.gameState = GameState::Start;
    UIManager& ui = UIManager::GetInstance();
    ui.HideStartView();
    ui.OpenGameView();
    if (engine::GameObject* player = game.Player.get())
        if (auto* body = player->GetComponent<engine::RigidBody>()) body->SetUseGravity(true);
    SoundManager& sound = SoundManager::GetInstance();
    sound.PlaySound(SoundType::BtnClick, 1.0f);
    sound.MusicIndex = !sound.MusicIndex;
    sound.PlayMusic(1.0f);
}

}  // namespace game
