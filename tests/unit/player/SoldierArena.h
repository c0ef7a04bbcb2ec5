#pragma once
// The main scene with its mini level taken away: the soldier, the managers and the pools stay,
// and a test builds its own walls and enemies around the soldier. Play is running and the game
// screen (where the joystick lives) is open.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Layers.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/player/Selecitem.h"
#include "game/ui/UIManager.h"
#include "unit/level/MainSceneFixture.h"

namespace testing_support {

class SoldierArena : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        game::MapManager::instance->DestoryLevelScene();
        Frames(1);
        gm = game::GameManager::instance;
        gm->EnemyList.clear();
        player = gm->Player.get();
        move = player->GetComponent<game::MoveController>();
        gm->returnState = game::ReturnState::ReturnStart;
        move->Init(0);  // as the start screen does: gravity off, at the origin, full health
        gm->gameState = game::GameState::Start;
        game::UIManager::instance->HideStartView();
        game::UIManager::instance->OpenGameView();
        Steps(1);
    }

    // One physics step per frame.
    void Steps(int count) { Frames(count, engine::Time::kFixedStep); }

    // An enemy of the pistol kind that stands still where it is put, with an aim tag.
    engine::GameObject* AddEnemy(const glm::vec3& at) {
        const engine::GameObject* source = world->resources().LoadTemplate("Enemies/Pistol").value();
        engine::GameObject* enemy = world->Instantiate(*source, nullptr);
        enemy->transform().SetPosition(at);
        enemy->GetComponent<engine::RigidBody>()->SetKinematic(true);
        enemy->GetComponent<game::Enemy>()->Pause();  // its own behaviour stays off
        engine::GameObject& tag = world->CreateObject("AimTag", enemy);
        auto& item = tag.AddComponent<game::Selecitem>();
        item.canShootAim = &world->CreateObject("Can", &tag);
        item.noCanShootAim = &world->CreateObject("NoCan", &tag);
        tag.SetActive(false);
        enemy->GetComponent<game::Enemy>()->aimTag = &tag;
        gm->EnemyList.emplace_back(enemy);
        return enemy;
    }
    static game::Selecitem* Tag(engine::GameObject* enemy) {
        return enemy->GetComponent<game::Enemy>()->aimTag->GetComponent<game::Selecitem>();
    }
    static bool TagShown(engine::GameObject* enemy) {
        return enemy->GetComponent<game::Enemy>()->aimTag->activeSelf();
    }

    engine::GameObject* AddWall(const glm::vec3& center, const glm::vec3& size, int layer = game::Layer::Wall) {
        engine::GameObject& wall = world->CreateObject("TestWall");
        wall.SetLayer(layer);
        wall.transform().SetPosition(center);
        wall.AddComponent<engine::BoxCollider>().size = size;
        return &wall;
    }

    // Puts a gun in the soldier's hands with a full magazine.
    void Hold(const char* gun) {
        game::GameData::GetInstance().SetUseGunName(gun);
        move->SetGun(true, 0);
    }

    game::GameManager* gm = nullptr;
    engine::GameObject* player = nullptr;
    game::MoveController* move = nullptr;
};

}  // namespace testing_support
