#pragma once
// The game-state singleton: the state machine of a run, the gun and skin tables, the starting
// progress of a first run, the folded level number, and the enemies of the current mini level
// with the decision, on each death, whether the mini level or the whole level is won.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/DataTables.h"
#include "game/core/GameState.h"

namespace game {

class MoveController;

class GameManager : public engine::Component {
public:
    static GameManager& GetInstance();
    static GameManager* instance;
    static int levelNum;

    nlohmann::json gunData;  // kept for the editor's sake; the parsed tables are below
    GunTable allGunData;
    nlohmann::json bodyData;
    SkinTable allBodyData;
    nlohmann::json headData;
    SkinTable allHeadData;
    engine::ObjectRef Player;
    GameState gameState = GameState::Ready;
    ReturnState returnState = ReturnState::ReturnStart;
    // One animation controller per gun type, indexed by the gun's value.
    // The controllers are content files named by path (content/animations/<path>.json).
    std::vector<std::string> gunAnimtors;
    int EnemyNum = 0;
    std::vector<engine::ObjectRef> EnemyList;
    bool gameLeader = false;

    // What this run has achieved, for the headless report.
    int levelsWonThisRun = 0;
    int miniLevelsClearedThisRun = 0;
    int coinsPickedUpThisRun = 0;
    int deathsThisRun = 0;
    int revivalsThisRun = 0;

    void Init();
    void SumLevelNum();
    void ChangeGameState(GameState state) { gameState = state; }
    void ChangeReturnState(ReturnState state) { returnState = state; }
    void SetLevelEnemyNum(engine::GameObject& enemyparent);
    void EnemyDeath();
    // The character's controller, or nullptr when there is no game manager or no character
    // (it never makes a bare manager).
    static MoveController* PlayerController();
    void ChangePlayerAnimatorController(int index);
    void UnLockAll();
    bool HasHeadCanLock() const;
    bool HasBodyCanLock() const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

}  // namespace game
