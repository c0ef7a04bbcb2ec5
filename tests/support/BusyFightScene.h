#pragma once
// The busiest fight the budgets speak of, ready to play: a real mini level (walls, cover, two
// ramps, the navmesh) from tests/support/BusyLevel.map with thirty enemies chasing the soldier
// and firing, warmed up until every enemy has seen, chased and fired and the pools have grown.
// The crowd may be made smaller or larger: fewer keep the map's first enemies, more add copies
// of the map's enemies, kind after kind, on free floor cells spread over the halls. One target
// holds about ninety attackers (the firing spots within range around it fill up, and the rest
// queue behind them), so a crowd of more than a hundred gets one more target for each further
// hundred: a stand-in that enemies see and fire at like the soldier, held in the lower hall,
// so a crowd of 300 is three fights of the kind a crowd of 100 is.
// Shared by the benchmarks that time it and the tests that count what its frames allocate,
// look up and draw. The including target defines STILLFIRE_TEST_SUPPORT (this folder).
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/VisionTarget.h"
#include "game/level/LevelNavigation.h"
#include "game/level/MapManager.h"
#include "game/level/map/LevelMap.h"
#include "game/level/map/LevelMapTemplate.h"
#include "game/player/MoveController.h"
#include "tests/support/PlayingMainScene.h"

namespace support {

inline constexpr float kBusyFightFrame = 0.02f;      // one physics step a frame
inline constexpr int kBusyFightWarmUpFrames = 1500;  // 30 s: every enemy has seen, chased and fired, the pools have grown
inline constexpr int kBusyFightEnemies = 30;         // the map's own crowd
inline constexpr int kBusyFightEnemiesPerTarget = 100;
inline constexpr glm::vec3 kBusyFightSoldierSpot{0, 0, 20};

// Where the targets stand for a crowd of `enemies`: the soldier first, then the stand-ins.
inline std::vector<glm::vec3> BusyFightTargetSpots(int enemies) {
    static const glm::vec3 kSpots[] = {kBusyFightSoldierSpot, {-8.5f, 0, 8.5f}, {9.5f, 0, 8.5f}};
    const int wanted = std::clamp((enemies + kBusyFightEnemiesPerTarget - 1) / kBusyFightEnemiesPerTarget, 1, 3);
    return std::vector<glm::vec3>(std::begin(kSpots), std::begin(kSpots) + wanted);
}

// Gives the map exactly `count` enemies. Beyond the map's own, each added one copies the map's
// enemy (count mod the map's) onto a floor cell whose four neighbours are open floor, away
// from the targets' spots (the soldier's first) and from every other enemy; the cells are taken in a fixed scattered
// order, so every run builds the same crowd.
inline std::string SetEnemyCount(game::LevelMap& map, int count, const std::vector<glm::vec3>& targets) {
    if (count < 0) return "tests/support/BusyLevel.map: a crowd of " + std::to_string(count) + " enemies";
    const std::vector<game::MapEnemy> own = map.enemies;
    if (count <= static_cast<int>(own.size())) {
        map.enemies.resize(static_cast<size_t>(count));
        return {};
    }
    auto taken = [&](game::CellPos p) {
        for (const game::MapEnemy& e : map.enemies)
            if (std::abs(e.cell.column - p.column) <= 1 && std::abs(e.cell.row - p.row) <= 1) return true;
        return false;
    };
    auto open = [&](game::CellPos p) {
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                if (dr != 0 && dc != 0) continue;
                if (!map.Inside(p.column + dc, p.row + dr)) return false;
                const game::MapCell& cell = map.At(p.column + dc, p.row + dr);
                if (cell.raised || (cell.kind != game::CellKind::Floor && cell.kind != game::CellKind::EnemyMark))
                    return false;
            }
        return true;
    };
    std::vector<game::CellPos> cells;
    for (int row = 0; row < map.rows; ++row)
        for (int column = 0; column < map.columns; ++column) {
            const game::CellPos p{column, row};
            const glm::vec3 at = map.CellCentre(p);
            // 4 m around the soldier, 2 m around a stand-in (the halls hold 300 so).
            bool clear = true;
            for (size_t i = 0; i < targets.size(); ++i) clear &= glm::distance(at, targets[i]) > (i == 0 ? 4.0f : 2.0f);
            if (open(p) && clear) cells.push_back(p);
        }
    // A fixed scatter: neighbouring cells end up far apart in the order.
    std::stable_sort(cells.begin(), cells.end(), [](game::CellPos a, game::CellPos b) {
        return (a.column * 7 + a.row * 13) % 17 < (b.column * 7 + b.row * 13) % 17;
    });
    // One pass keeps a cell between enemies; a crowd that does not fit so goes on cell by cell.
    for (int pass = 0; pass < 2 && static_cast<int>(map.enemies.size()) < count; ++pass)
        for (game::CellPos p : cells) {
            if (static_cast<int>(map.enemies.size()) >= count) break;
            const bool free = pass == 0 ? !taken(p) : std::none_of(map.enemies.begin(), map.enemies.end(),
                                                               [&](const game::MapEnemy& e) { return e.cell == p; });
            if (!free) continue;
            game::MapEnemy copy = own[map.enemies.size() % own.size()];
            copy.cell = p;
            copy.offset = glm::vec2(0.0f);
            map.enemies.push_back(copy);
        }
    if (static_cast<int>(map.enemies.size()) < count)
        return "tests/support/BusyLevel.map: room for " + std::to_string(map.enemies.size()) + " enemies, not " +
               std::to_string(count);
    return {};
}

// Keeps the soldier on his spot: blasts push him, and a soldier thrown onto a crate or into a
// corner would leave the crowd walking to a place it cannot reach instead of fighting.
class HoldOnSpot : public engine::Component {
public:
    glm::vec3 spot{0};

protected:
    void OnStep() override {
        const glm::vec3 at = transform().position();
        if (at.x == spot.x && at.z == spot.z) return;
        transform().SetPosition({spot.x, at.y, spot.z});
        if (auto* body = GetComponent<engine::RigidBody>()) body->SetVelocity({0, body->velocity().y, 0});
    }
};

struct BusyFight {
    static inline const glm::vec3 kSoldierSpot = kBusyFightSoldierSpot;
    PlayingMainScene scene;
    std::unique_ptr<engine::GameObject> level;
    std::string error;

    explicit BusyFight(int enemies = kBusyFightEnemies) {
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
        const std::vector<glm::vec3> spots = BusyFightTargetSpots(enemies);
        error = SetEnemyCount(*map, enemies, spots);
        if (!error.empty()) return;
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
        // so all of them keep chasing and firing for the whole run.
        engine::GameObject* player = gm.Player.get();
        player->transform().SetPosition(kSoldierSpot);
        player->AddComponent<HoldOnSpot>().spot = kSoldierSpot;
        auto* move = player->GetComponent<game::MoveController>();
        move->revive = true;
        move->reviveTime = 1e9f;
        std::vector<engine::GameObject*> targets{player};
        for (size_t i = 1; i < spots.size(); ++i) targets.push_back(&MakeStandIn(world, spots[i], *player));
        gm.gameState = game::GameState::Start;
        world.Frame(kBusyFightFrame);  // the enemies take their hit points before their first frame
        for (engine::ObjectRef& ref : gm.EnemyList) {
            auto* enemy = ref->GetComponent<game::Enemy>();
            enemy->InitPro(1e9f);
            // The nearest target; what the enemy then sees decides whom it fights.
            const glm::vec3 at = ref->transform().position();
            engine::GameObject* nearest = *std::min_element(
                targets.begin(), targets.end(), [&](engine::GameObject* a, engine::GameObject* b) {
                    return glm::distance(a->transform().position(), at) < glm::distance(b->transform().position(), at);
                });
            enemy->Follow(nearest);
        }
        for (int i = 0; i < kBusyFightWarmUpFrames; ++i) world.Frame(kBusyFightFrame);
    }

    // A target that is not the soldier: the soldier's body (his layer, his capsule) and a
    // vision target on a still object; shots that strike it are spent as on a wall.
    static engine::GameObject& MakeStandIn(engine::World& world, const glm::vec3& spot, const engine::GameObject& soldier) {
        engine::GameObject& target = world.CreateObject("BusyFightTarget");
        target.SetActive(false);
        target.SetLayer(soldier.layer());
        target.transform().SetPosition(spot);
        const auto* model = soldier.GetComponent<engine::CapsuleCollider>();
        auto& body = target.AddComponent<engine::CapsuleCollider>();
        if (model) {
            body.center = model->center;
            body.radius = model->radius;
            body.height = model->height;
        }
        target.AddComponent<game::VisionTarget>();
        target.SetActive(true);
        return target;
    }

    int Chasing() const {
        int n = 0;
        for (const engine::ObjectRef& ref : game::GameManager::instance->EnemyList)
            if (ref && ref->GetComponent<game::Enemy>()->IsRunning()) ++n;
        return n;
    }
};

}  // namespace support
