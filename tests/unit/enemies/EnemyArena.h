#pragma once
// The main scene with its mini level taken away: a bare floor (walls and a navmesh on demand),
// the character standing where a test puts it (kinematic, seen by enemies), enemies made from
// the shipped templates at chosen places, and the character's bullets and grenades fired at
// them. Level 3 is being played, so the enemies' damage and hit points are those of a real run.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyVision.h"
#include "game/enemies/VisionTarget.h"
#include "game/level/LevelNavigation.h"
#include "game/level/MapManager.h"
#include "game/projectiles/ExplodingProjectile.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"
#include "unit/level/MainSceneFixture.h"

namespace testing_support {

class EnemyArena : public MainSceneFixture {
protected:
    static constexpr int kLevelsWon = 3;

    void PrepareSave(engine::KeyValueStore& s) override {
        s.SetInt("NewGame", 1);
        s.SetInt("LevelNum", kLevelsWon);
    }

    void SetUp() override {
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        game::MapManager::instance->DestoryLevelScene();
        world->navigation()->SetNavMesh(nullptr);  // the mini level's mesh goes with it
        Frames(1);
        arena = &world->CreateObject("Arena");
        engine::GameObject& floor = world->CreateObject("Floor", arena);
        floor.SetLayer(game::Layer::Ground);
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {80, 1, 80};
        gm().gameState = game::GameState::Start;
        gm().EnemyNum = 100;  // deaths here never end the level
        player().GetComponent<engine::RigidBody>()->SetKinematic(true);
        // The character's template may carry its VisionTarget already.
        target = player().GetComponent<game::VisionTarget>();
        if (!target) target = &player().AddComponent<game::VisionTarget>();
        PlacePlayer({0, 0, 100});
    }

    game::GameManager& gm() { return *game::GameManager::instance; }
    engine::GameObject& player() { return *gm().Player; }
    void PlacePlayer(const glm::vec3& p) { player().transform().SetPosition(p); }

    // An enemy of `kind` at `pos` facing `yaw` degrees (0 faces +z); `setUp` changes its
    // fields before it is created, as a level map's overrides do.
    game::Enemy& Spawn(const std::string& kind, const glm::vec3& pos, float yaw = 0,
                       const std::function<void(engine::GameObject&)>& setUp = {}) {
        auto loaded = world->resources().LoadTemplate("Enemies/" + kind);
        EXPECT_TRUE(loaded.ok()) << loaded.error();
        engine::GameObject& hold = world->CreateObject("Hold_" + kind);
        hold.SetActive(false);
        engine::GameObject* e = world->Instantiate(**loaded, &hold);
        e->transform().SetPosition(pos);
        e->transform().SetEulerAngles({0, yaw, 0});
        if (setUp) setUp(*e);
        hold.SetActive(true);
        return *e->GetComponent<game::Enemy>();
    }

    engine::GameObject& Wall(const glm::vec3& centre, const glm::vec3& size) {
        engine::GameObject& wall = world->CreateObject("Wall", arena);
        wall.SetLayer(game::Layer::Wall);
        wall.transform().SetPosition(centre);
        wall.AddComponent<engine::BoxCollider>().size = size;
        return wall;
    }

    // The navmesh of the floor and the walls made so far, as a mini level builds its own.
    void BuildNavigation() { game::BuildLevelNavigation(*world, *arena); }

    // The game's own list of the mini level's enemies, which a grenade's blast goes through.
    void Register(game::Enemy& e) { gm().EnemyList.push_back(&e.gameObject()); }

    // A character's bullet from the pool, fired as the character fires one.
    engine::GameObject& PlayerBullet(const glm::vec3& from, const glm::vec3& velocity, int atk) {
        engine::GameObject* b = game::MapManager::instance->GetBullet(game::GunType::AssaultRifleDefault, from, {});
        EXPECT_TRUE(b);
        b->SetName("AssaultRifleDefault");
        b->SetLayer(game::Layer::PlayerBullet);
        b->GetComponent<engine::RigidBody>()->SetVelocity(velocity);
        b->GetComponent<game::ExplodingProjectile>()->Init(atk, game::BulletMaster::Player);
        return *b;
    }
    // A character's grenade from the pool dropped straight onto the floor at (x, 0, z): it goes
    // off there.
    engine::GameObject& PlayerGrenade(const glm::vec3& floorPoint, int atk) {
        engine::GameObject* g =
            game::MapManager::instance->GetBullet(game::GunType::GrenadeDefault, floorPoint + glm::vec3(0, 1, 0), {});
        EXPECT_TRUE(g);
        g->SetName("GrenadeDefault");
        g->SetLayer(game::Layer::PlayerGrenade);
        const glm::vec3 down(0, -5, 0);
        g->GetComponent<engine::RigidBody>()->SetVelocity(down);
        auto* grenade = g->GetComponent<game::ExplodingProjectileExplosion2>();
        grenade->Init(atk, game::BulletMaster::Player);
        grenade->flyTime = down;
        return *g;
    }

    // Active pooled objects under the bullets' parent with this name.
    int ActiveShots(std::string_view name) const {
        int n = 0;
        engine::GameObject* parent = game::MapManager::instance->bulletParent.get();
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->activeSelf() && parent->child(i)->name() == name) ++n;
        return n;
    }

    engine::GameObject* arena = nullptr;  // holds the floor and the walls
    game::VisionTarget* target = nullptr;
};

}  // namespace testing_support
