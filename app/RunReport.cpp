#include "app/RunReport.h"

#include <cstdio>
#include <fstream>

#include "engine/core/World.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"

namespace app {

nlohmann::ordered_json BuildRunReport(const RunStats& stats) {
    nlohmann::ordered_json r;
    r["frames"] = stats.frames;
    r["seed"] = stats.seed;
    r["exitCode"] = stats.exitCode;
    game::GameManager* gm = game::GameManager::instance;
    r["levelsWon"] = gm ? gm->levelsWonThisRun : 0;
    r["miniLevelsCleared"] = gm ? gm->miniLevelsClearedThisRun : 0;
    r["coinsPickedUp"] = gm ? gm->coinsPickedUpThisRun : 0;
    r["deaths"] = gm ? gm->deathsThisRun : 0;
    r["revivals"] = gm ? gm->revivalsThisRun : 0;

    nlohmann::ordered_json state;
    if (gm) {
        state["gameState"] = game::GameStateName(gm->gameState);
        state["returnState"] = game::ReturnStateName(gm->returnState);
        state["levelNum"] = game::GameManager::levelNum;
        state["enemiesAlive"] = gm->EnemyNum;
        state["gameLeader"] = gm->gameLeader;
    }
    if (engine::World::Current().hasStore()) {
        game::GameData& d = game::GameData::GetInstance();
        state["NewGame"] = d.NewGame();
        state["LevelNum"] = d.LevelNum();
        state["MiniLevelNum"] = d.MiniLevelNum();
        state["Money"] = d.Money();
        state["Diamond"] = d.Diamond();
        state["UseGunName"] = d.UseGunName();
        state["WeaponNum"] = d.WeaponNum();
        state["HeadIndex"] = d.HeadIndex();
        state["BodyIndex"] = d.BodyIndex();
    }
    r["finalState"] = state;
    return r;
}

bool WriteRunReport(const std::string& path, const nlohmann::ordered_json& report) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "stillfire: cannot write the report to %s\n", path.c_str());
        return false;
    }
    out << report.dump(2) << '\n';
    return static_cast<bool>(out);
}

}  // namespace app
