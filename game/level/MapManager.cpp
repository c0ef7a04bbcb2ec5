#include "game/level/MapManager.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/TableLoading.h"

namespace game {

MapManager* MapManager::instance = nullptr;

namespace {
const bool registered = engine::RegisterComponent<MapManager>("MapManager")
                            .Method("CreateLevelScene", &MapManager::CreateLevelScene)
                            .Method("DestoryLevelScene", &MapManager::DestoryLevelScene)
                            .Method("MapGameSuccess", &MapManager::MapGameSuccess);
}

MapManager& MapManager::GetInstance() {
    if (!instance) engine::World::Current().CreateObject("MapManager").AddComponent<MapManager>();
    return *instance;
}

void MapManager::OnCreate() {
    instance = this;
    LoadTableOrQuit("LevelData", allLevelData, ParseLevelTable);
}

void MapManager::OnFirstFrame() { CreateLevelScene(); }

void MapManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

const LevelData& MapManager::LevelRecord(int levelNum) const {
    return allLevelData.find("Level" + std::to_string(levelNum))->second;
}

std::string MapManager::LevelTemplatePath(int levelNum, int miniLevelNum) {
    return "LevelScene/Level" + std::to_string(levelNum) + "_" + std::to_string(miniLevelNum);
}

void MapManager::CreateLevelScene() {
    engine::World& world = engine::World::Current();
    const int levelNum = GameManager::levelNum;
    const int miniLevelNum = GameData::GetInstance().MiniLevelNum();
    endLiftOpen = false;
    auto levelTemplate = world.resources().LoadTemplate(LevelTemplatePath(levelNum, miniLevelNum));
    if (!levelTemplate) {
        // PENDING: the level maps under content/levels arrive with the level-flow issue; until
        // then no mini level can be built and the run has no enemies.
        std::fprintf(stderr, "no mini level: %s\n", levelTemplate.error().c_str());
        return;
    }
    engine::GameObject* model = world.Instantiate(**levelTemplate, &gameObject());
    levelModel = model;
    engine::GameObject* parent = model->Find("EnemyParent");
    enemyParent = parent;
    const LevelData& record = LevelRecord(levelNum);
    end = miniLevelNum < static_cast<int>(record.MiniLevel.size()) - 1 ? model->Find("Env_End") : nullptr;
    if (parent) GameManager::GetInstance().SetLevelEnemyNum(*parent);
    // PENDING: from the second mini level on, the start lift's MapStart.Follow() carries the
    // character in; the lifts arrive with the level-flow issue.
}

void MapManager::DestoryLevelScene() {
    engine::World::Current().Destroy(levelModel.get());
    levelModel = nullptr;
    end = nullptr;
}

void MapManager::MapGameSuccess() {
    // PENDING: the end lift's collider is switched off, its animator gets "GameEnd", and its
    // particle effect and arrow play, once lifts, physics and animation exist (level-flow issue).
    endLiftOpen = true;
    SoundManager::GetInstance().PlaySound(SoundType::MissionComplete, 1.0f);
}

}  // namespace game
