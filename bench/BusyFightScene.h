#pragma once
// The busiest fight the budgets speak of, ready to play: a real mini level (walls, cover, two
// ramps, the navmesh) from bench/fixtures/BusyLevel.map with thirty enemies chasing the soldier
// and firing, warmed up until every enemy has seen, chased and fired and the pools have grown.
// Shared by the benchmarks that play it.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "MainSceneBench.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/LevelNavigation.h"
#include "game/level/MapManager.h"
#include "game/level/map/LevelMap.h"
#include "game/level/map/LevelMapTemplate.h"
#include "game/player/MoveController.h"

namespace bench {

inline constexpr float kBusyFightFrame = 0.02f;            // one physics step a frame
inline constexpr int kBusyFightWarmUpFrames = 1500;  // 30 s: every enemy has seen, chased and fired, the pools have grown

struct BusyFight {
    MainScene scene;
    std::unique_ptr<engine::GameObject> level;
    std::string error;

    BusyFight() {
        if (!scene.ok) {
            error = scene.world->quitMessage();
            return;
        }
        std::ifstream file(STILLFIRE_BENCH_FIXTURES "/BusyLevel.map");
        std::stringstream text;
        text << file.rdbuf();
        auto map = game::ParseLevelMap(text.str(), "bench/fixtures/BusyLevel.map");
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

}  // namespace bench
