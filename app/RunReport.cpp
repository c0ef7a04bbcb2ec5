/*
 * Measures how long play goes without a kill or a death, and gathers a run's figures into one JSON
 * document. AfterFrame keeps its own counters from frame to frame, while the report functions read
 * the game manager and saved progress as they stand when called. The watch's result reaches
 * BuildRunReport through RunStats. A missing manager or store leaves its figures out or at zero.
 */
#include "app/RunReport.h"

#include <cstdio>
#include <fstream>

#include "engine/core/World.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/ui/UIManager.h"
#include "game/core/DataTables.h"

namespace app {

void QuietStretchWatch::AfterFrame(engine::World& world, long frame) {
    const game::GameManager* gm = game::GameManager::instance;
    const game::MapManager* map = game::MapManager::instance;
    const double now = world.time().time;
    bool event = false;
    if (gm) {
        int dead = 0;
        for (const engine::ObjectRef& ref : gm->EnemyList) {
            const engine::GameObject* o = ref.get();
            const auto* enemy = o ? o->GetComponent<game::Enemy>() : nullptr;
            if (enemy && enemy->IsDeath()) ++dead;
        }
        const engine::Handle level = map ? map->levelModel.handle() : engine::Handle{};
        // A changed handle only sets a new base: the dead count may jump along with the enemy
        // list, and that is no kill. Without a store the saved numbers keep their last values.
        if (!(level == levelModel_)) {
            // A mini level was built: its enemies are counted from here on.
            levelModel_ = level;
            if (world.hasStore()) {
                const game::GameData& data = game::GameData::GetInstance();
                LevelNum_ = data.LevelNum();
                miniLevel_ = data.MiniLevelNum();
            }
            levelNum_ = game::GameManager::levelNum;
        } else if (dead > deadEnemies_) {
            event = true;
        }
        // Stored even when it has gone down, or the old, higher number would hide the next kills.
        // If 5 were counted and the list now shows 2, a third dead enemy is an event again.
        deadEnemies_ = dead;
        if (gm->deathsThisRun != deaths_) event = true;
        deaths_ = gm->deathsThisRun;
    }
    // Time on the skins and weapons screens is the player's own, spent choosing between levels:
    // it is not counted. (A start screen left waiting is: nobody is playing.)
    const double passed = now - lastFrameTime_;
    // Moved on every frame, counted or not; otherwise the first frame after a choosing screen
    // would add the whole visit at once.
    lastFrameTime_ = now;
    // The screen manager holds the screens: no lookup by name each frame.
    const game::UIManager* ui = game::UIManager::instance;
    const auto shown = [](const engine::ObjectRef& screen) {
        const engine::GameObject* o = screen.get();
        return o && o->activeInHierarchy();
    };
    if (!(ui && (shown(ui->SkinUI) || shown(ui->WeaponUI)))) quietFor_ += passed;
    // The stretch before the event was recorded on earlier frames, so the counter can simply be
    // cleared, and the event frame's own time goes to no stretch. Kills at 10 s and 25 s give just
    // under 15 s.
    if (event) {
        quietFor_ = 0;
        lastEventFrame_ = frame;
        return;
    }
    // Checked on every frame without an event, so a stretch still open when the run stops counts
    // too. The strict comparison keeps the earlier of two equal stretches.
    if (quietFor_ > longest_.seconds)
        longest_ = {quietFor_, LevelNum_, levelNum_, miniLevel_, lastEventFrame_, frame};
}

namespace {
int Bonus(const game::SkinTable& table, const std::string& key) {
    const auto it = table.find(key);
    return it == table.end() ? 0 : it->second.AddHp;
}
}  // namespace

// Starts as an object, so an absent soldier is written as {} and not null. Past the guard, a
// non-null move implies a non-null gm.
nlohmann::ordered_json SoldierReport() {
    nlohmann::ordered_json soldier = nlohmann::ordered_json::object();
    const game::GameManager* gm = game::GameManager::instance;
    const game::MoveController* move = gm ? game::GameManager::PlayerController() : nullptr;
    if (!move || !engine::World::Current().hasStore()) return soldier;
    const game::GameData& d = game::GameData::GetInstance();
    soldier["maxHp"] = move->playerPro.MaxHp;
    soldier["hp"] = move->playerPro.Hp;
    soldier["bodyIndex"] = d.BodyIndex();
    soldier["bodyBonus"] = Bonus(gm->allBodyData, game::BodyRowKey(d.BodyIndex()));
    soldier["headIndex"] = d.HeadIndex();
    soldier["headDamageBonus"] = move->headAtk;
    return soldier;
}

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
    const QuietStretch& quiet = stats.longestQuietStretch;
    r["longestQuietStretch"] = {{"seconds", quiet.seconds},     {"LevelNum", quiet.LevelNum},
                                {"levelNum", quiet.levelNum},   {"miniLevel", quiet.miniLevel},
                                {"fromFrame", quiet.fromFrame}, {"toFrame", quiet.toFrame}};

    // Null until its first key turns it into an object. Manager and store are asked separately, so
    // either half can appear alone; with neither, finalState is null.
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

    // What the built-in player bought on the weapons screen, and the sums it paid.
    nlohmann::ordered_json purchases = nlohmann::ordered_json::array();
    // Summed while the rows are built: purchases of 100 and 250 coins give two rows and 350 under
    // spent.
    long long coins = 0, diamonds = 0;
    for (const GunPurchase& p : stats.purchases) {
        purchases.push_back({{"gun", p.gun},
                             {"step", p.breakThrough ? "breakThrough" : "upgrade"},
                             {"level", p.level},
                             {"breaks", p.breaks},
                             {"coins", p.coins},
                             {"diamonds", p.diamonds}});
        coins += p.coins;
        diamonds += p.diamonds;
    }
    r["purchases"] = purchases;
    r["spent"] = {{"coins", coins}, {"diamonds", diamonds}};
    r["soldier"] = SoldierReport();
    // Not owned: the watch must still be alive here. Null leaves its entries out.
    if (stats.levels) stats.levels->AddToReport(r);
    r["performance"] = stats.performance;
    return r;
}

// Replaces what the file held. A failed open is also said on stderr; a failure noticed while
// writing shows only in the returned false.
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
