#pragma once
// The busiest fight the budgets speak of, ready to play: a real mini level (walls, cover, two
// ramps, the navmesh) from tests/support/BusyLevel.map with thirty enemies chasing the soldier
// and firing, warmed up until every enemy has seen, chased and fired and the pools have grown.
// Shared by the benchmarks that time it and the tests that count what its frames allocate,
// look up and draw. The including target defines STILLFIRE_TEST_SUPPORT (this folder).
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/LevelNavigation.h"
#include "game/level/MapManager.h"
#include "game/level/map/LevelMap.h"
#include "game/level/map/LevelMapTemplate.h"
#include "game/player/MoveController.h"
#include "tests/support/PlayingMainScene.h"

namespace support {

inline constexpr float kBusyFightFrame = 0.02f;      // one physics step a frame
inline constexpr int kBusyFightWarmUpFrames = 1500;  // 30 s: every enemy has seen, chased and fired, the pools have grown

struct BusyFight {
    PlayingMainScene scene;
    std::unique_ptr<engine::GameObject> level;
    std::string error;

    BusyFight() {
        if (!scene.ok) {
            error = scene.world->quitMessage();
            return;
        }
        std::ifstream file(STILLFIRE_TEST_SUPPORT "/BusyLevel.map");
        std::stringstream text;
        text << file.rdbuf();
        auto map = game::ParseLevelMap(text.str(), "tests/support/BusyLevel.map");
        if (!map) {
            error = map.error();
            return;
        }
        engine::World& world = *scene.world;
        auto loaded = engine::TemplateLoader::FromJson(game::ExpandLevelMap(*map), "BusyLevel", world.resources());
        if (!loaded) {
            error = loaded.error();
            return;
        }
        level = std::move(*loaded);

        game::MapManager& manager = *game::MapManager::instance;
        game::GameManager& gm = *game::GameManager::instance;
        manager.DestoryLevelScene();
        engine::GameObject* copy = world.Instantiate(*level, nullptr);
        copy->SetParent(&manager.gameObject(), true);
        manager.levelModel = copy;
        manager.enemyParent = copy->Find("EnemyParent");
        manager.end = copy->Find("Env_End");
        game::BuildLevelNavigation(world, *copy);
        gm.SetLevelEnemyNum(*manager.enemyParent);

        // The soldier stands in the middle behind his revival shield; the enemies cannot die,
        // so thirty of them keep chasing and firing for the whole run.
        engine::GameObject* player = gm.Player.get();
        player->transform().SetPosition({0, 0, 20});
        auto* move = player->GetComponent<game::MoveController>();
        move->revive = true;
        move->reviveTime = 1e9f;
        gm.gameState = game::GameState::Start;
        world.Frame(kBusyFightFrame);  // the enemies take their hit points before their first frame
        for (engine::ObjectRef& ref : gm.EnemyList) {
            auto* enemy = ref->GetComponent<game::Enemy>();
            enemy->InitPro(1e9f);
            enemy->Follow(player);
        }
        for (int i = 0; i < kBusyFightWarmUpFrames; ++i) world.Frame(kBusyFightFrame);
    }

    int Chasing() const {
        int n = 0;
        for (const engine::ObjectRef& ref : game::GameManager::instance->EnemyList)
            if (ref && ref->GetComponent<game::Enemy>()->IsRunning()) ++n;
        return n;
    }
};

}  // namespace support
