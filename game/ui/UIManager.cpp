#include "game/ui/UIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

UIManager* UIManager::instance = nullptr;

namespace {
const bool registered = engine::RegisterComponent<UIManager>("UIManager")
                            .Field("gameView", &UIManager::gameView)
                            .Field("successView", &UIManager::successView)
                            .Method("OpenGameView", &UIManager::OpenGameView)
                            .Method("HideGameView", &UIManager::HideGameView)
                            .Method("OpenSuccessView", &UIManager::OpenSuccessView)
                            .Method("HideSuccessView", &UIManager::HideSuccessView);

void Show(engine::ObjectRef& screen, bool shown) {
    if (engine::GameObject* s = screen.get()) s->SetActive(shown);
}
}  // namespace

UIManager& UIManager::GetInstance() {
    if (!instance) engine::World::Current().CreateObject("UIManager").AddComponent<UIManager>();
    return *instance;
}

void UIManager::OnCreate() { instance = this; }

void UIManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void UIManager::OpenGameView() { Show(gameView, true); }
void UIManager::HideGameView() { Show(gameView, false); }
void UIManager::OpenSuccessView() { Show(successView, true); }
void UIManager::HideSuccessView() { Show(successView, false); }

}  // namespace game
