/*
 * Turns the game's running counters and state into records, by comparing them after each frame
 * with what was seen the frame before. A changed level model handle starts a new mini level
 * record, a raised death or win counter is put down to the current level, and the start screen
 * showing while a level is open means it was lost. EndLevel closes a level for both outcomes. The
 * order within AfterFrame matters: time and deaths are added before a level end is looked for, so
 * the closing record includes them.
 */
#include "app/LevelWatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/ui/UIManager.h"

namespace app {

namespace {
// Room for the records of a long run: a level is 1 to 5 mini levels, and a run of a few hundred
// thousand frames plays some tens of levels.
constexpr size_t kMiniLevelRoom = 512;
constexpr size_t kLevelRoom = 128;

// The last entry is left out of the search because it is the fallback: an unlisted name and
// "unknown" itself both get the last index.
size_t KindIndex(std::string_view kind) {
    for (size_t i = 0; i + 1 < kEnemyKinds.size(); ++i)
        if (kEnemyKinds[i] == kind) return i;
    return kEnemyKinds.size() - 1;
}

bool Shown(const engine::ObjectRef& screen) {
    const engine::GameObject* o = screen.get();
    return o && o->activeInHierarchy();
}
}  // namespace

// Cuts at the first underscore; without one, find gives npos and the whole name is compared. The
// view returned points into kEnemyKinds, so it does not depend on the argument's lifetime.
std::string_view EnemyKindOfName(std::string_view objectName) {
    const std::string_view kind = objectName.substr(0, objectName.find('_'));
    return kEnemyKinds[KindIndex(kind)];
}

LevelWatch::LevelWatch() {
    miniLevels_.reserve(kMiniLevelRoom);
    levelEnds_.reserve(kLevelRoom);
}

void LevelWatch::EndLevel(engine::World&, long frame, bool won) {
    LevelEnd end;
    end.LevelNum = current_.LevelNum;
    end.levelNum = current_.levelNum;
    end.won = won;
    end.frame = frame;
    if (const game::MoveController* move = game::GameManager::PlayerController()) {
        end.hp = move->playerPro.Hp;
        end.maxHp = move->playerPro.MaxHp;
    }
    end.deaths = levelDeaths_;
    levelEnds_.push_back(end);
    if (timing_ && cleared_) miniLevels_.push_back(current_);  // won in its last mini level
    // Stops the clock, so the next change of level model does not store this mini level a second
    // time.
    timing_ = false;
    levelOpen_ = false;
    endedThenStart_ = true;
}

void LevelWatch::AfterFrame(engine::World& world, long frame) {
    const double now = world.time().time;
    const double passed = now - lastTime_;
    // Moved on before the manager is tested, so time that passes without a manager is not added to
    // a mini level later.
    lastTime_ = now;
    game::GameManager* gm = game::GameManager::instance;
    if (!gm) return;
    const game::MapManager* map = game::MapManager::instance;
    const engine::Handle level = map ? map->levelModel.handle() : engine::Handle{};
    if (!(level == levelModel_)) {
        // A mini level was built: the one before was left (its record kept if it was cleared),
        // and the new one's clock starts at its first move.
        if (timing_ && cleared_) miniLevels_.push_back(current_);
        levelModel_ = level;
        timing_ = map != nullptr && map->levelModel.get() != nullptr;
        cleared_ = false;
        current_ = {};
        if (world.hasStore()) {
            const game::GameData& data = game::GameData::GetInstance();
            current_.LevelNum = data.LevelNum();
            current_.miniLevel = data.MiniLevelNum();
        }
        current_.levelNum = game::GameManager::levelNum;
    }
    const bool playing = gm->gameState == game::GameState::Start;
    if (playing && !levelOpen_) {
        levelOpen_ = true;
        levelDeaths_ = 0;
        endedThenStart_ = backAtStart_ = false;
    }
    if (timing_ && playing) current_.seconds += passed;
    // EnemyNum is 0 as well when no enemy has been listed yet; without the test on EnemyList such
    // a mini level would count as cleared at once.
    if (timing_ && !cleared_ && gm->EnemyNum == 0 && !gm->EnemyList.empty()) {
        cleared_ = true;
        current_.fightSeconds = current_.seconds;
        if (const game::MoveController* move = game::GameManager::PlayerController()) current_.hp = move->playerPro.Hp;
    }

    if (gm->deathsThisRun > deaths_) {
        const game::MoveController* move = game::GameManager::PlayerController();
        const engine::GameObject* killer = move ? move->killedBy.get() : nullptr;
        const size_t kind = killer ? KindIndex(EnemyKindOfName(killer->name())) : kEnemyKinds.size() - 1;
        // Adds the difference, not 1: a counter going from 2 to 4 within a frame books two deaths,
        // both under the killer known now.
        deathsByKind_[kind] += gm->deathsThisRun - deaths_;
        levelDeaths_ += gm->deathsThisRun - deaths_;
    }
    // Taken over even when the counter has dropped, so counting goes on from the new value.
    deaths_ = gm->deathsThisRun;

    if (gm->levelsWonThisRun > won_) EndLevel(world, frame, true);
    won_ = gm->levelsWonThisRun;

    const game::UIManager* ui = game::UIManager::instance;
    const bool atStart = ui && Shown(ui->StartUI);
    // A win has already set levelOpen_ to false, so coming back from it does not book a loss as
    // well.
    if (levelOpen_ && atStart) EndLevel(world, frame, false);  // back without a win: the level is lost
    // Stays true until the next level begins play. After a loss it is set in the same frame as the
    // level's end.
    if (endedThenStart_ && atStart) backAtStart_ = true;
}

// The mini level still being timed is left out; it joins the list when it was cleared and is then
// left or won.
void LevelWatch::AddToReport(nlohmann::ordered_json& report) const {
    nlohmann::ordered_json minis = nlohmann::ordered_json::array();
    for (const MiniLevelTime& m : miniLevels_)
        minis.push_back({{"LevelNum", m.LevelNum}, {"levelNum", m.levelNum}, {"miniLevel", m.miniLevel},
                         {"seconds", m.seconds}, {"fightSeconds", m.fightSeconds}, {"hp", m.hp}});
    report["miniLevels"] = minis;
    nlohmann::ordered_json kinds = nlohmann::ordered_json::object();
    for (size_t i = 0; i < kEnemyKinds.size(); ++i)
        if (deathsByKind_[i] > 0) kinds[std::string(kEnemyKinds[i])] = deathsByKind_[i];
    report["deathsByEnemyKind"] = kinds;
    nlohmann::ordered_json ends = nlohmann::ordered_json::array();
    for (const LevelEnd& e : levelEnds_)
        ends.push_back({{"LevelNum", e.LevelNum},
                        {"levelNum", e.levelNum},
                        {"outcome", e.won ? "won" : "failed"},
                        {"frame", e.frame},
                        {"hp", e.hp},
                        {"maxHp", e.maxHp},
                        {"deaths", e.deaths}});
    report["levelEnds"] = ends;
}

}  // namespace app
