#include "game/ui/StartUIManager.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/player/MoveController.h"
#include "game/sdk/QuillSdk.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/UIManager.h"

namespace game {

StartUIManager* StartUIManager::_instance = nullptr;

namespace {
const bool registered = engine::RegisterComponent<StartUIManager>("StartUIManager")
                            .Field("goldNum", &StartUIManager::goldNum)
                            .Field("diamondNum", &StartUIManager::diamondNum)
                            .Field("levelImg", &StartUIManager::levelImg)
                            .Field("levelGroup", &StartUIManager::levelGroup)
                            .Field("levelPoints", &StartUIManager::levelPoints)
                            .Field("levelProLight", &StartUIManager::levelProLight)
                            .Field("settingAnim", &StartUIManager::settingAnim)
                            .Field("noShake", &StartUIManager::noShake)
                            .Field("noSound", &StartUIManager::noSound)
                            .Field("levelNumText", &StartUIManager::levelNumText)
                            .Method("GameStart", &StartUIManager::GameStart)
                            .Method("SetSetting", &StartUIManager::SetSetting)
                            .Method("SetShake", &StartUIManager::SetShake)
                            .Method("SetSound", &StartUIManager::SetSound)
                            .Method("OpenSkinUI", &StartUIManager::OpenSkinUI)
                            .Method("OpenWeaponUI", &StartUIManager::OpenWeaponUI)
                            .Method("CreateLevel", &StartUIManager::CreateLevel)
                            .Method("ResumeLevelMsg", &StartUIManager::ResumeLevelMsg)
                            .Method("ShowMoney", &StartUIManager::ShowMoney);

void SetText(engine::ObjectRef& ref, const std::string& value) {
    if (engine::GameObject* o = ref.get())
        if (auto* text = o->GetComponent<engine::Text>()) text->SetText(value);
}

void SetShown(engine::ObjectRef& ref, bool shown) {
    if (engine::GameObject* o = ref.get()) o->SetActive(shown);
}

void ClickSound() { SoundManager::GetInstance().PlaySound(SoundType::BtnClick, 1.0f); }
}  // namespace

StartUIManager& StartUIManager::GetInstance() {
    if (!_instance) engine::World::Current().CreateObject("StartUIManager").AddComponent<StartUIManager>();
    return *_instance;
}

void StartUIManager::OnCreate() { _instance = this; }

void StartUIManager::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}

void StartUIManager::OnShow() {
    GameManager& game = GameManager::GetInstance();
    game.gameState = GameState::Ready;
    ShowMoney();
    ShowLevel();
    if (MoveController* move = GameManager::PlayerController()) move->Init(0);
    SoundManager::GetInstance().PlayMusic(1.0f);
    QuillSdk::Instance().ShowBanner(BannerType::Bottom);
}

void StartUIManager::ShowMoney() {
    GameData& data = GameData::GetInstance();
    SetText(goldNum, std::to_string(data.Money()));
    SetText(diamondNum, std::to_string(data.Diamond()));
}

void StartUIManager::ShowLevel() {
    GameData& data = GameData::GetInstance();
    // Until the guide level is won there is no zone to show.
    const bool show = data.NewGame() != 0;
    SetShown(levelNumText, show);
    SetShown(levelGroup, show);
    if (!show) return;
    const int levelCount = data.LevelNum();
    if (engine::GameObject* picture = levelImg.get()) {
        const auto& table = UIManager::GetInstance().BossImg;
        auto* image = picture->GetComponent<engine::Image>();
        if (image && !table.empty()) {
            const int n = static_cast<int>(table.size());
            image->sprite = table[static_cast<size_t>(((levelCount - 1) % n + n) % n)];
            image->SetNativeSize();
        }
    }
    SetText(levelNumText, GameUIManager::ZoneText(levelCount));
    if (engine::GameObject* light = levelProLight.get())
        if (auto* animator = light->GetComponent<engine::Animator>()) animator->Play("LevelProLight");
    StartSequence(CreateLevelMsg());
}

void StartUIManager::CreateLevel() { StartSequence(CreateLevelMsg()); }

void StartUIManager::ResumeLevelMsg() {
    // PENDING: Default() on every LevelProItem under levelPoints, once the progress points exist.
    // Until then each point shows the face of a mini level ahead.
    engine::GameObject* points = levelPoints.get();
    const UIManager& ui = UIManager::GetInstance();
    if (!points || ui.levelProImgs.size() < 3) return;
    for (size_t i = 0; i < points->childCount(); ++i)
        if (auto* image = points->child(i)->GetComponent<engine::Image>()) image->sprite = ui.levelProImgs[2];
}

engine::Sequence StartUIManager::CreateLevelMsg() {
    // PENDING: the shared progress-bar filling (Init of each point from the record "Level" +
    // GameManager::levelNum) once the progress points exist. The screen is always shown before
    // the level's first mini level, so its last step completes point 0 only: until then point 0
    // takes the current face here.
    ResumeLevelMsg();
    co_await engine::WaitFrames(1);
    engine::GameObject* points = levelPoints.get();
    const UIManager& ui = UIManager::GetInstance();
    if (!points || points->childCount() == 0 || ui.levelProImgs.size() < 2) co_return;
    if (auto* image = points->child(0)->GetComponent<engine::Image>()) image->sprite = ui.levelProImgs[1];
}

void StartUIManager::GameStart() {
    GameManager& game = GameManager::GetInstance();
    game.gameState = GameState::Start;
    UIManager& ui = UIManager::GetInstance();
    ui.HideStartView();
    ui.OpenGameView();
    if (engine::GameObject* player = game.Player.get())
        if (auto* body = player->GetComponent<engine::RigidBody>()) body->SetUseGravity(true);
    ClickSound();
    SoundManager& sound = SoundManager::GetInstance();
    sound.MusicIndex = !sound.MusicIndex;
    sound.PlayMusic(1.0f);
}

void StartUIManager::SetSetting() {
    const bool wasOpen = isSetting;
    isSetting = !isSetting;
    if (engine::GameObject* panel = settingAnim.get())
        if (auto* animator = panel->GetComponent<engine::Animator>()) animator->SetTrigger(wasOpen ? "Hide" : "Open");
    ClickSound();
}

void StartUIManager::SetShake() {
    isShake = !isShake;
    SetShown(noShake, !isShake);
    ClickSound();
}

void StartUIManager::SetSound() {
    SoundManager& sound = SoundManager::GetInstance();
    sound.SetMusic();
    isSound = sound.musicOpen;
    SetShown(noSound, !isSound);
    // Dropped by the sound manager while sound is off.
    ClickSound();
}

void StartUIManager::OpenSkinUI() {
    // PENDING: UIManager.OpenSkinView, once the skins screen exists; until then the press only
    // clicks, as closing that screen straight away would leave the start screen as it is.
    ClickSound();
}

void StartUIManager::OpenWeaponUI() {
    // PENDING: UIManager.OpenWeaponView, once the weapons screen exists; until then the press
    // only clicks, as closing that screen straight away would leave the start screen as it is.
    ClickSound();
}

}  // namespace game
