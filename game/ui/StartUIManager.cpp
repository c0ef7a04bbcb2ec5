/*
 * Drives the start screen: showing it sets the game to Ready, fills in money and level, resets the
 * player, and starts the music and the banner. GameStart then hands over to the game view. The row
 * of level points is drawn by a sequence that resets it at once and dresses it a frame later;
 * ShowLevel and CreateLevel both start that sequence. The setting buttons flip a state held here
 * or in the sound manager and show or hide the matching sign.
 */
#include "game/ui/StartUIManager.h"

#include <algorithm>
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
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/sdk/QuillSdk.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/LevelProItem.h"
#include "game/ui/LevelProgressBar.h"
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
                            .Method("ShowMoney", &StartUIManager::ShowMoney)
                            .NeedsOnField("levelProLight", engine::Needs().States({kLevelHighlightState}))
                            .NeedsOnField("settingAnim", engine::Needs().Triggers({StartUIManager::kSettingOpen,
                                                                                   StartUIManager::kSettingHide}));

// An unset reference or an object without a Text is passed over, so callers need no checks of
// their own.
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
    // The pointer returned below is filled by OnCreate, which AddComponent must have run by then.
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
            // Levels beyond the table start again from its first picture: with 5 pictures, levels
            // 1 and 6 both give entry 0. In C++ the remainder of a negative number is negative, so
            // n is added before the second remainder; level 0 then gives 4 instead of -1.
            image->sprite = table[static_cast<size_t>(((levelCount - 1) % n + n) % n)];
            image->SetNativeSize();
        }
    }
    SetText(levelNumText, GameUIManager::ZoneText(levelCount));
    if (engine::GameObject* light = levelProLight.get())
        if (auto* animator = light->GetComponent<engine::Animator>()) animator->Play(kLevelHighlightState);
    StartSequence(CreateLevelMsg());
}

// Redraws only the row of points, leaving the zone picture and text alone.
void StartUIManager::CreateLevel() { StartSequence(CreateLevelMsg()); }

// Puts every point back to its default look; a place without a LevelProItem is skipped.
void StartUIManager::ResumeLevelMsg() {
    engine::GameObject* points = levelPoints.get();
    if (!points) return;
    for (int i = 0; i < LevelPointCount(*points); ++i)
        if (LevelProItem* point = LevelPointAt(*points, i)) point->Default();
}

engine::Sequence StartUIManager::CreateLevelMsg() {
    engine::GameObject* points = levelPoints.get();
    if (!points) co_return;
    // The reset comes before the wait and the faces after it, so the reset cannot wipe out the
    // faces set below.
    ResetLevelPoints(*points, {}, GameManager::levelNum);
    co_await engine::WaitFrames(1);
    // The screen is always shown before the level's first mini level: point 0 is the current
    // one, the others of the level are still ahead.
    const UIManager& ui = UIManager::GetInstance();
    // The smaller of the two counts keeps the loop inside both: with 5 points and 3 mini levels,
    // points 0 to 2 are dressed and the last two keep the look the reset gave them. The size is
    // cast because std::min needs both arguments of one type.
    const int count = std::min(LevelPointCount(*points),
                               static_cast<int>(MapManager::GetInstance().LevelRecord(GameManager::levelNum).MiniLevel.size()));
    for (int i = 0; i < count; ++i) {
        LevelProItem* point = LevelPointAt(*points, i);
        if (!point) continue;
        // Point 0 takes face 1 as the current mini level, later ones take face 2. If the table
        // lacks that entry, the point keeps its face.
        const size_t face = i == 0 ? 1 : 2;
        if (face < ui.levelProImgs.size()) point->SetFace(ui.levelProImgs[face]);
    }
    if (LevelProItem* first = LevelPointAt(*points, 0)) first->Complete();
}

void StartUIManager::GameStart() {
    GameManager& game = GameManager::GetInstance();
    // The state changes before the views are swapped, so whatever runs as the game view opens
    // already finds Start.
    game.gameState = GameState::Start;
    UIManager& ui = UIManager::GetInstance();
    ui.HideStartView();
    ui.OpenGameView();
    if (engine::GameObject* player = game.Player.get())
        if (auto* body = player->GetComponent<engine::RigidBody>()) body->SetUseGravity(true);
    ClickSound();
    SoundManager& sound = SoundManager::GetInstance();
    // Selects the other track before PlayMusic is called. The transition screen flips the index
    // again on its way back here: 0 on the start screen becomes 1 in play and 0 after the return.
    sound.MusicIndex = !sound.MusicIndex;
    sound.PlayMusic(1.0f);
}

void StartUIManager::SetSetting() {
    // Kept from before the flip so that the trigger fits the state being left: a closed panel gets
    // kSettingOpen, an open one kSettingHide.
    const bool wasOpen = isSetting;
    isSetting = !isSetting;
    if (engine::GameObject* panel = settingAnim.get())
        if (auto* animator = panel->GetComponent<engine::Animator>()) animator->SetTrigger(wasOpen ? kSettingHide : kSettingOpen);
    ClickSound();
}

void StartUIManager::SetShake() {
    isShake = !isShake;
    // The sign means "off", so it is shown exactly when isShake is false.
    SetShown(noShake, !isShake);
    ClickSound();
}

void StartUIManager::SetSound() {
    SoundManager& sound = SoundManager::GetInstance();
    sound.SetMusic();
    // Copied from the sound manager after SetMusic instead of being flipped here, so the sign
    // follows the manager's real state even if the two had differed before the tap.
    isSound = sound.musicOpen;
    SetShown(noSound, !isSound);
    // Dropped by the sound manager while sound is off.
    ClickSound();
}

// Unlike GameStart, this does not hide the start view, and the game state stays as it was.
// OpenWeaponUI works the same way.
void StartUIManager::OpenSkinUI() {
    UIManager::GetInstance().OpenSkinView();
    ClickSound();
}

void StartUIManager::OpenWeaponUI() {
    UIManager::GetInstance().OpenWeaponView();
    ClickSound();
}

}  // namespace game
