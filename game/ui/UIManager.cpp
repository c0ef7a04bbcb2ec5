#include "game/ui/UIManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteTextures.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/FindEnemy.h"
#include "game/ui/SkinUIManager.h"
#include "game/ui/SkipAnimationUIManager.h"

namespace game {

UIManager* UIManager::instance = nullptr;

namespace {
const bool registered = engine::RegisterComponent<UIManager>("UIManager")
                            .Field("StartUI", &UIManager::StartUI)
                            .Field("SkinUI", &UIManager::SkinUI)
                            .Field("GetSkinUI", &UIManager::GetSkinUI)
                            .Field("GetNewGunUI", &UIManager::GetNewGunUI)
                            .Field("GameUI", &UIManager::GameUI)
                            .Field("PauseUI", &UIManager::PauseUI)
                            .Field("SuccessUI", &UIManager::SuccessUI)
                            .Field("FailUI", &UIManager::FailUI)
                            .Field("SkipAnimationUI", &UIManager::SkipAnimationUI)
                            .Field("WeaponUI", &UIManager::WeaponUI)
                            .Field("TipUI", &UIManager::TipUI)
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
                            .Method("OpenSkinView", &UIManager::OpenSkinView)
                            .Method("HideSkinView", &UIManager::HideSkinView)
                            .Method("OpenGetSkinView", &UIManager::OpenGetSkinView)
                            .Method("HideGetSkinView", &UIManager::HideGetSkinView)
                            .Method("OpenGetNewGunView", &UIManager::OpenGetNewGunView)
                            .Method("HideGetNewGunView", &UIManager::HideGetNewGunView)
                            .Method("OpenWeaponView", &UIManager::OpenWeaponView)
                            .Method("HideWeaponView", &UIManager::HideWeaponView)
                            .Method("OpenGameView", &UIManager::OpenGameView)
                            .Method("HideGameView", &UIManager::HideGameView)
                            .Method("OpenPauseView", &UIManager::OpenPauseView)
                            .Method("HidePauseView", &UIManager::HidePauseView)
                            .Method("OpenSuccessView", &UIManager::OpenSuccessView)
                            .Method("HideSuccessView", &UIManager::HideSuccessView)
                            .Method("OpenFailView", &UIManager::OpenFailView)
                            .Method("HideFailView", &UIManager::HideFailView)
                            .Method("OpenSkipAnimationView", &UIManager::OpenSkipAnimationView)
                            .Method("HideSkipAnimationView", &UIManager::HideSkipAnimationView)
                            .NeedsOnField("TipUI", engine::Needs()
                                                       .Child(UIManager::kTipText)
                                                       .FirstLayerStates({UIManager::kTipState}));

// The open step shared by every screen. Activating runs the screen's show-time work at once
// when it was hidden; the rectangle then lies on its anchors (a screen anchored to the corners
// fills the canvas even if something moved it while hidden), the transition cover starts its
// sweep, and the screen stands at scale 1.
engine::GameObject* Open(engine::ObjectRef& screen, const char* trigger = nullptr) {
    engine::GameObject* s = screen.get();
    if (!s) return nullptr;
    s->SetActive(true);
    if (auto* rect = s->GetComponent<engine::RectTransform>()) {
        rect->SetOffsetMin(glm::vec2(0));
        rect->SetOffsetMax(glm::vec2(0));
    }
    if (trigger)
        if (auto* anim = s->GetComponent<engine::Animator>()) anim->SetTrigger(trigger);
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

void UIManager::OnCreate() {
    instance = this;
    // A full disk does not stop play, but the player should know progress is not being kept.
    if (world().hasStore())
        world().store().SetBehindListener([] {
            if (UIManager* ui = UIManager::instance) ui->OpenTipView(kSaveBehindTip);
        });
}

void UIManager::OnFirstFrame() {
    // The screens size their pictures from these tables when a slot or card changes, often in
    // play: each picture is measured now, while the scene loads, so none is read from disk then.
    const std::filesystem::path& generated = world().resources().generatedRoot();
    for (const PictureTable& table : PictureTables())
        for (const std::string& picture : *table.pictures) engine::SpriteTextures::PixelSize(generated, picture);
    OpenStartView();
    // Opening the skins screen once puts the worn skins on the character and readies the
    // tables the skin offer reads, even if the player never opens it. Nobody opened it: it
    // makes no click, reports nothing and leaves the start screen's banner alone.
    SkinUIManager::quietShow = true;
    OpenSkinView();
    SkinUIManager::quietShow = false;
    HideSkinView();
}

std::vector<UIManager::PictureTable> UIManager::PictureTables() const {
    return {{"levelTipIcon", &levelTipIcon}, {"levelBossImg", &levelBossImg}, {"BossImg", &BossImg},
            {"levelProImgs", &levelProImgs}, {"levelLineImgs", &levelLineImgs}, {"gunIcon", &gunIcon},
            {"gunBg", &gunBg},               {"sceneBg", &sceneBg},           {"arrowImg", &arrowImg},
            {"gunMsgImg", &gunMsgImg},       {"SkinName", &SkinName},         {"gunImg", &gunImg},
            {"gunNameImg", &gunNameImg}};
}

void UIManager::PrepareForMiniLevel(size_t enemies) {
    engine::GameObject* game = GameUI.get();
    if (FindEnemy* finder = game ? game->GetComponentInChildren<FindEnemy>(true) : nullptr) finder->PrepareArrows(enemies);
}

void UIManager::OnDestroyed() {
    if (world().hasStore()) world().store().SetBehindListener(nullptr);
    if (instance == this) instance = nullptr;
}

void UIManager::OpenStartView() { Open(StartUI); }
void UIManager::HideStartView() { Hide(StartUI); }
void UIManager::OpenSkinView() { Open(SkinUI); }
void UIManager::HideSkinView() { Hide(SkinUI); }
void UIManager::OpenGetSkinView() { Open(GetSkinUI); }
void UIManager::HideGetSkinView() { Hide(GetSkinUI); }
void UIManager::OpenGetNewGunView() { Open(GetNewGunUI); }
void UIManager::HideGetNewGunView() { Hide(GetNewGunUI); }
void UIManager::OpenGameView() { Open(GameUI); }
void UIManager::HideGameView() { Hide(GameUI); }
void UIManager::OpenPauseView() { Open(PauseUI); }
void UIManager::HidePauseView() { Hide(PauseUI); }
void UIManager::OpenSuccessView() { Open(SuccessUI); }
void UIManager::HideSuccessView() { Hide(SuccessUI); }
void UIManager::OpenFailView() { Open(FailUI); }
void UIManager::HideFailView() { Hide(FailUI); }
void UIManager::OpenWeaponView() { Open(WeaponUI); }
void UIManager::HideWeaponView() { Hide(WeaponUI); }
void UIManager::OpenSkipAnimationView() { Open(SkipAnimationUI, SkipAnimationUIManager::kSkipTo); }
void UIManager::HideSkipAnimationView() { Hide(SkipAnimationUI); }

void UIManager::OpenTipView(const std::string& msg) {
    engine::GameObject* tip = TipUI.get();
    if (!tip) return;
    tip->SetActive(true);
    // From the start, so that a second tip in a row is seen again.
    if (auto* anim = tip->GetComponent<engine::Animator>()) anim->Play(kTipState, 0, 0.0f);
    if (engine::GameObject* label = tip->Find(kTipText))
        if (auto* text = label->GetComponent<engine::Text>()) text->SetText(msg);
}

void UIManager::SetArrowSprite(engine::GameObject& arrow, int index) {
    if (index < 0 || index >= static_cast<int>(arrowImg.size())) return;
    // The picture may sit on the arrow itself or on a child that turns with it.
    auto* image = arrow.GetComponent<engine::Image>();
    if (!image) image = arrow.GetComponentInChildren<engine::Image>(true);
    if (image) image->sprite = arrowImg[index];
}

}  // namespace game
