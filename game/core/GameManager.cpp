/*
 * Sets up the tables and starting progress when the component is created, then tracks the fight.
 * SetLevelEnemyNum takes in the enemies of a mini level, EnemyDeath counts them down, and the last
 * death either hands over to the map manager or ends the level with the success screen. The static
 * levelNum is a folded copy of the saved count, so after that count changes SumLevelNum has to run
 * again.
 */
#include "game/core/GameManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "game/core/TableLoading.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/player/SkinController.h"
#include "game/sdk/QuillSdk.h"
#include "game/ui/UIManager.h"

namespace game {

GameManager* GameManager::instance = nullptr;
int GameManager::levelNum = 0;

namespace {
const bool registered = engine::RegisterComponent<GameManager>("GameManager")
                            .Field("Player", &GameManager::Player)
                            .Field("gunAnimtors", &GameManager::gunAnimtors)
                            .Method("UnLockAll", &GameManager::UnLockAll);

}  // namespace

// The dereference relies on AddComponent having run OnCreate, which sets instance.
GameManager& GameManager::GetInstance() {
    if (!instance) engine::World::Current().CreateObject("GameManager").AddComponent<GameManager>();
    return *instance;
}

void GameManager::OnCreate() {
    // Set before the tables load, so GetInstance finds this manager even if a table fails. In that
    // case set-up returns early and no progress is written.
    instance = this;
    if (!LoadTableOrQuit("GunData", allGunData, ParseGunTable)) return;
    if (!LoadTableOrQuit("HeadData", allHeadData, ParseHeadTable)) return;
    if (!LoadTableOrQuit("BodyData", allBodyData, ParseBodyTable)) return;

    GameData& data = GameData::GetInstance();
    data.SetMiniLevelNum(0);  // every start of the game begins at the level's first mini level
    // Init does not change NewGame, so the starting progress is written again at each start until
    // NewGame is set to something other than 0.
    if (data.NewGame() == 0) {
        Init();
        gameLeader = true;
    }
    QuillSdk::Instance().Login(nullptr, nullptr);
    SumLevelNum();
}

void GameManager::OnDestroyed() {
    // Another manager may have taken over instance since; destroying this one must not clear that
    // pointer.
    if (instance == this) instance = nullptr;
}

void GameManager::Init() {
    GameData& data = GameData::GetInstance();
    data.SetUseGunIndex("PistolDefault", 0);
    // The starting gun's unlock flag goes straight into the store under the gun's own name.
    engine::World::Current().store().SetInt("PistolDefault", 1);
    data.SetGunLevelNum("PistolDefault", 0);
    data.SetUseGunName("PistolDefault");
    data.SetUnlockBodyIndex(0, 1);
    data.SetUnlockHeadIndex(0, 1);
    data.SetHeadIndex(0);
    data.SetBodyIndex(0);
    data.SetWeaponNum(1);
}

void GameManager::SumLevelNum() { levelNum = FoldLevelNum(GameData::GetInstance().LevelNum()); }

// Counts the children present at the time of the call, so the enemies have to be under enemyparent
// already.
void GameManager::SetLevelEnemyNum(engine::GameObject& enemyparent) {
    EnemyNum = static_cast<int>(enemyparent.childCount());
    EnemyList.clear();
    for (size_t i = 0; i < enemyparent.childCount(); ++i) EnemyList.emplace_back(enemyparent.child(i));
}

MoveController* GameManager::PlayerController() {
    engine::GameObject* player = instance ? instance->Player.get() : nullptr;
    return player ? player->GetComponent<MoveController>() : nullptr;
}

void GameManager::EnemyDeath() {
    EnemyNum -= 1;
    // Tested for exactly 0, so a surplus death, which takes the count below 0, does not win a
    // second time.
    if (EnemyNum != 0) return;
    const LevelData& level = MapManager::GetInstance().LevelRecord(levelNum);
    if (level.MiniLevel.empty()) return;  // no record: the game is stopping, nothing is won
    const int lastMiniLevel = static_cast<int>(level.MiniLevel.size()) - 1;
    // With three mini levels the last index is 2: numbers 0 and 1 go on to the next step, 2 wins
    // the level. A saved number beyond the list also counts as the last.
    if (GameData::GetInstance().MiniLevelNum() >= lastMiniLevel) {
        if (engine::GameObject* player = Player.get()) {
            if (auto* skin = player->GetComponent<SkinController>()) skin->ChangeSkinMetarials(false);
            if (auto* move = player->GetComponent<MoveController>()) move->SetMouseUpMeg();
        }
        gameState = GameState::End;
        UIManager::GetInstance().HideGameView();
        UIManager::GetInstance().OpenSuccessView();
        ++levelsWonThisRun;
        // The success screen has paid the win (its save group has ended): keep a copy of the
        // save that holds it. The fight is over, so the copy's few milliseconds cost no play.
        world().store().RequestBackup();
    } else {
        MapManager::GetInstance().MapGameSuccess();
        gameLeader = false;
        ++miniLevelsClearedThisRun;
    }
}

void GameManager::ChangePlayerAnimatorController(int index) {
    engine::GameObject* player = Player.get();
    engine::GameObject* model = player ? player->Find(MoveController::kModel) : nullptr;
    // Without a character, a model or a controller for this index, the current animation stays as
    // it is.
    if (!model || index < 0 || index >= static_cast<int>(gunAnimtors.size())) return;
    if (auto* anim = model->GetComponent<engine::Animator>()) anim->SetController(gunAnimtors[static_cast<size_t>(index)]);
}

void GameManager::UnLockAll() {
    GameData& data = GameData::GetInstance();
    // The bound equals GameData::kSkinCount, the limit of the skin setters. Only the flags change;
    // guns and the skins being worn are left alone.
    for (int i = 0; i < 20; ++i) {
        data.SetUnlockHeadIndex(i, 1);
        data.SetUnlockBodyIndex(i, 1);
    }
}

// True while at least one head is still locked; a flag other than 0 counts as unlocked.
bool GameManager::HasHeadCanLock() const {
    GameData& data = GameData::GetInstance();
    for (int i = 0; i < 20; ++i)
        if (data.GetUnlockHeadIndex(i) == 0) return true;
    return false;
}

bool GameManager::HasBodyCanLock() const {
    GameData& data = GameData::GetInstance();
    for (int i = 0; i < 20; ++i)
        if (data.GetUnlockBodyIndex(i) == 0) return true;
    return false;
}

}  // namespace game
