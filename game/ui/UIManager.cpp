#include "game/ui/UIManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

UIManager* UIManager::instance = nullptr;

namespace {
const bool registered = engine::RegisterComponent<UIManager>("UIManager")
                            .Field("StartUI", &UIManager::StartUI)
                            .Field("GameUI", &UIManager::GameUI)
                            .Field("PauseUI", &UIManager::PauseUI)
                            .Field("SuccessUI", &UIManager::SuccessUI)
                            .Field("FailUI", &UIManager::FailUI)
                            .Field("SkipAnimationUI", &UIManager::SkipAnimationUI)
                            .Field("levelTipIcon", &UIManager::levelTipIcon)
                            .Field("levelBossImg", &UIManager::levelBossImg)
                            .Field("BossImg", &UIManager::BossImg)
                            .Field("levelProImgs", &UIManager::levelProImgs)
                            .Field("levelLineImgs", &UIManager::levelLineImgs)
                            .Field("gunIcon", &UIManager::gunIcon)
                            .Field("gunBg", &UIManager::gunBg)
                            .Field("sceneBg", &UIManager::sceneBg)
                            .Field("arrowImg", &UIManager::arrowImg)
                            .Field("gunMsgImg", &UIManager::gunMsgImg)
                            .Field("SkinName", &UIManager::SkinName)
                            .Field("gunImg", &UIManager::gunImg)
                            .Field("gunNameImg", &UIManager::gunNameImg)
                            .Method("OpenStartView", &UIManager::OpenStartView)
                            .Method("HideStartView", &UIManager::HideStartView)
                            .Method("OpenGameView", &UIManager::OpenGameView)
                            .Method("HideGameView", &UIManager::HideGameView)
                            .Method("OpenPauseView", &UIManager::OpenPauseView)
                            .Method("HidePauseView", &UIManager::HidePauseView)
                            .Method("OpenSuccessView", &UIManager::OpenSuccessView)
                            .Method("HideSuccessView", &UIManager::HideSuccessView)
                            .Method("OpenFailView", &UIManager::OpenFailView)
                            .Method("HideFailView", &UIManager::HideFailView)
                            .Method("OpenSkipAnimationView", &UIManager::OpenSkipAnimationView)
                            .Method("HideSkipAnimationView", &UIManager::HideSkipAnimationView);

// The open step shared by every screen: activate (running its show-time work at once on the
// way from hidden to shown), then stand at scale 1. PENDING: the rectangle's offsets are set
// back onto its anchors once the interface toolkit exists.
engine::GameObject* Open(engine::ObjectRef& screen) {
    engine::GameObject* s = screen.get();
    if (!s) return nullptr;
    s->SetActive(true);
    s->transform().SetLocalScale(glm::vec3(1));
    return s;
}

void Hide(engine::ObjectRef& screen) {
    if (engine::GameObject* s = screen.get()) s->SetActive(false);
}
}  // namespace

UIManager& UIManager::GetInstance() {
    if (!instance) engine::World::Current().CreateObject("UIManager").AddComponent<UIManager>();
    return *instance;
}

void UIManager::OnCreate() { instance = this; }

void UIManager::OnFirstFrame() {
    OpenStartView();
    // PENDING: the skins screen is opened and hidden once here (putting the worn skins on the
    // character) when the skins screen exists (screens issue).
}

void UIManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void UIManager::OpenStartView() { Open(StartUI); }
void UIManager::HideStartView() { Hide(StartUI); }
void UIManager::OpenGameView() { Open(GameUI); }
void UIManager::HideGameView() { Hide(GameUI); }
void UIManager::OpenPauseView() { Open(PauseUI); }
void UIManager::HidePauseView() { Hide(PauseUI); }
void UIManager::OpenSuccessView() { Open(SuccessUI); }
void UIManager::HideSuccessView() { Hide(SuccessUI); }
void UIManager::OpenFailView() { Open(FailUI); }
void UIManager::HideFailView() { Hide(FailUI); }

void UIManager::OpenSkipAnimationView() {
    engine::GameObject* s = SkipAnimationUI.get();
    if (!s) return;
    s->SetActive(true);
    if (auto* anim = s->GetComponent<engine::Animator>()) anim->SetTrigger("SkipTo");
    s->transform().SetLocalScale(glm::vec3(1));
}

void UIManager::HideSkipAnimationView() { Hide(SkipAnimationUI); }

void UIManager::SetArrowSprite(engine::GameObject&, int) {
    // PENDING: the arrow's image takes arrowImg[index] once the interface toolkit's images and
    // the sprite tables exist (renderer and screens issues).
}

}  // namespace game
