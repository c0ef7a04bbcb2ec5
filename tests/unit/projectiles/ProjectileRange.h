#pragma once
// A firing range beside the main scene's mini level: a floor and a wall at x = 200, bodies to
// shoot at, and projectiles taken from the real pools and armed as the shooters arm them. Hits
// are watched as they leave the projectiles.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/MapManager.h"
#include "game/projectiles/ExplodingProjectile.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"
#include "game/projectiles/HitDelivery.h"
#include "unit/level/MainSceneFixture.h"
#include "game/core/Layers.h"

namespace projectile_test {

namespace Layer = game::Layer;
using engine::GameObject;
using game::BulletMaster;
using game::GunType;

struct HitRecord {
    std::string victim;
    int atk;
    game::HitTarget target;
};

class ProjectileRange : public testing_support::MainSceneFixture, public game::HitListener {
protected:
    static constexpr float kX = 200;  // well away from the mini level at the origin

    void SetUp() override {
        MainSceneFixture::SetUp();
        game::SetHitListener(this);
        game::GameManager::instance->EnemyList.clear();  // only the range's own enemies count
        Box("RangeFloor", {kX, -0.5f, 0}, {40, 1, 40}, Layer::Ground);
    }
    void TearDown() override {
        game::SetHitListener(nullptr);
        MainSceneFixture::TearDown();
    }
    void OnHit(GameObject& victim, int atk, game::HitTarget target) override {
        hits.push_back({victim.name(), atk, target});
    }

    game::MapManager& map() { return *game::MapManager::instance; }
    GameObject& player() { return *game::GameManager::instance->Player.get(); }

    GameObject& Box(const std::string& name, const glm::vec3& at, const glm::vec3& size, int layer) {
        GameObject& o = world->CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().size = size;
        return o;
    }
    // A standing enemy with no behaviour and no gravity (it stays where it is put), registered
    // with the game.
    GameObject& AddEnemy(const std::string& name, const glm::vec3& at) {
        GameObject& o = world->CreateObject(name);
        o.SetLayer(Layer::Enemy);
        o.transform().SetPosition(at);
        auto& body = o.AddComponent<engine::RigidBody>();
        body.SetUseGravity(false);
        body.SetFreezeRotation(true);
        auto& capsule = o.AddComponent<engine::CapsuleCollider>();
        capsule.center = {0, 0.9f, 0};
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        auto& enemy = o.AddComponent<game::Enemy>();
        enemy.ChangeState(game::EnemyState::None);
        enemy.Pause();  // its own steering would set its velocity over the blast's push
        game::GameManager::instance->EnemyList.push_back(&o);
        return o;
    }
    void PlacePlayer(const glm::vec3& at) {
        player().transform().SetPosition(at);
        player().GetComponent<engine::RigidBody>()->SetUseGravity(false);
    }

    // A bullet as the shooters fire one: taken, named, layered, launched, armed.
    GameObject& Fire(GunType type, const char* name, int layer, const glm::vec3& from, const glm::vec3& velocity,
                     int atk, BulletMaster side) {
        GameObject* b = map().GetBullet(type, from, {0, 0, 0});
        EXPECT_TRUE(b);
        b->SetName(name);
        b->SetLayer(layer);
        b->GetComponent<engine::RigidBody>()->SetVelocity(velocity);
        b->GetComponent<game::ExplodingProjectile>()->Init(atk, side);
        return *b;
    }
    GameObject& Lob(GunType type, const char* name, int layer, const glm::vec3& from, const glm::vec3& velocity,
                    int atk, BulletMaster side) {
        GameObject* g = map().GetBullet(type, from, {0, 0, 0});
        EXPECT_TRUE(g);
        g->SetName(name);
        g->SetLayer(layer);
        g->GetComponent<engine::RigidBody>()->SetVelocity(velocity);
        auto* grenade = g->GetComponent<game::ExplodingProjectileExplosion2>();
        grenade->Init(atk, side);
        grenade->flyTime = velocity;
        return *g;
    }
    bool UntilPooled(GameObject& projectile, float seconds = 2) {
        return RunUntil([&] { return !projectile.activeSelf(); }, seconds);
    }
    // Active children of the pools' bullet parent with this name.
    std::vector<GameObject*> Shown(const std::string& name) {
        std::vector<GameObject*> out;
        GameObject* parent = map().bulletParent.get();
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->activeSelf() && parent->child(i)->name() == name) out.push_back(parent->child(i));
        return out;
    }

    std::vector<HitRecord> hits;
};

}  // namespace projectile_test
