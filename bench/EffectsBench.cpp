// Shots and their effects after warm-up: an effect copy spawned and ended, a grenade's whole
// flight (launch, floor strike, blast over ten enemies, explosion copy, pooling) and a bullet's
// (launch, strike, pooled impact, pooling). Each must take nothing from the heap once the pools
// and the recycler have their copies.
//   stillfire_bench --benchmark_filter='Effect|Grenade|Bullet'
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "tests/support/PlayingMainScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/effects/EffectRecycler.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/MapManager.h"
#include "game/projectiles/ExplodingProjectile.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"
#include "game/core/Layers.h"

namespace {

namespace Layer = game::Layer;
using engine::GameObject;

void BM_EffectSpawnAndEnd(benchmark::State& state) {
    engine::World world{engine::WorldSettings{}};
    auto loaded = engine::TemplateLoader::FromText(
        R"({"name":"Blast","components":[{"type":"ParticleSystem","duration":0.03,"playOnShow":true}],
            "children":[{"name":"Smoke","components":[{"type":"ParticleSystem","duration":0.04,"playOnShow":true}]}]})",
        "bench.json", world.resources());
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error().c_str());
        return;
    }
    const GameObject& effect = *loaded.value();
    GameObject& parent = world.CreateObject("Effects");
    engine::EffectRecycler& recycler = engine::EffectRecycler::Of(world);
    // Warm-up: two copies at once, so the list has its room.
    for (int i = 0; i < 4; ++i) {
        recycler.Spawn(effect, &parent, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        recycler.Spawn(effect, &parent, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        world.Frame(0.05f);
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(recycler.Spawn(effect, &parent, {1, 0, 2}, glm::quat(1, 0, 0, 0)));
        world.Frame(0.05f);  // spent and ended in this frame
    }
    bench::ReportAllocationsPerIteration(state, before);
    state.counters["copies"] = static_cast<double>(recycler.CopyCount(effect));
}
BENCHMARK(BM_EffectSpawnAndEnd);

// The main scene with a range beside its mini level, as the projectile tests build it.
struct Range : support::PlayingMainScene {
    Range() {
        if (!ok) return;
        game::GameManager::instance->EnemyList.clear();
        GameObject& floor = world->CreateObject("RangeFloor");
        floor.SetLayer(Layer::Ground);
        floor.transform().SetPosition({kX, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
    }
    GameObject& AddEnemy(const glm::vec3& at) {
        GameObject& o = world->CreateObject("Enemy");
        o.SetLayer(Layer::Enemy);
        auto& body = o.AddComponent<engine::RigidBody>();
        body.SetUseGravity(false);
        body.SetFreezeRotation(true);
        auto& capsule = o.AddComponent<engine::CapsuleCollider>();
        capsule.center = {0, 0.9f, 0};
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        auto& enemy = o.AddComponent<game::Enemy>();
        enemy.ChangeState(game::EnemyState::None);
        enemy.Pause();  // a target that stands where it is put: its own steering stays off
        game::GameManager::instance->EnemyList.push_back(&o);
        enemies.push_back(&o);
        spots.push_back(at);
        Reset(enemies.size() - 1);
        return o;
    }
    // Pushed enemies go back to their spots before the next shot.
    void Reset(size_t i) {
        enemies[i]->transform().SetPosition(spots[i]);
        enemies[i]->GetComponent<engine::RigidBody>()->SetVelocity(glm::vec3(0));
        // Targets that outlast every strike: a dead one would drop its collider.
        enemies[i]->GetComponent<game::Enemy>()->InitPro(1e9f);
    }
    void ResetAll() {
        for (size_t i = 0; i < enemies.size(); ++i) Reset(i);
    }
    // Frames of one physics step until the projectile is back in its pool.
    int UntilPooled(GameObject& projectile) {
        int frames = 0;
        while (projectile.activeSelf() && frames < 200) {
            world->Frame(engine::Time::kFixedStep);
            ++frames;
        }
        return frames;
    }

    static constexpr float kX = 200;
    std::vector<GameObject*> enemies;
    std::vector<glm::vec3> spots;
};

void BM_GrenadeBlast(benchmark::State& state) {
    Range range;
    if (!range.ok) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) range.AddEnemy({Range::kX + 4 * std::cos(i * 0.628f), 0.2f, 4 * std::sin(i * 0.628f)});
    game::MapManager& map = *game::MapManager::instance;
    auto shot = [&] {
        range.ResetAll();
        GameObject* g = map.GetBullet(game::GunType::GrenadeDefault, {Range::kX, 1, 0}, {0, 0, 0});
        if (g->name() != "GrenadeDefault") g->SetName("GrenadeDefault");
        g->SetLayer(Layer::PlayerGrenade);
        g->GetComponent<engine::RigidBody>()->SetVelocity({0, -5, 0});
        auto* grenade = g->GetComponent<game::ExplodingProjectileExplosion2>();
        grenade->Init(40, game::BulletMaster::Player);
        grenade->flyTime = {0, -5, 0};
        return range.UntilPooled(*g);
    };
    // Warm-up: long enough for the explosions of earlier shots to overlap as they will.
    for (int i = 0; i < 40; ++i) shot();
    const bench::AllocationMark before = bench::MarkAllocations();
    int frames = 0;
    for (auto _ : state) frames += shot();
    bench::ReportAllocationsPerIteration(state, before);
    state.counters["frames_per_iter"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GrenadeBlast);

void BM_BulletStrike(benchmark::State& state) {
    Range range;
    if (!range.ok) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    range.AddEnemy({Range::kX + 3, 0, 0});
    game::MapManager& map = *game::MapManager::instance;
    auto shot = [&] {
        range.ResetAll();
        GameObject* b = map.GetBullet(game::GunType::AssaultRifleDefault, {Range::kX, 1, 0}, {0, 90, 0});
        // Renaming only when the name differs: "AssaultRifleDefault" is longer than a short
        // string's inline room, so setting it on every shot would allocate.
        if (b->name() != "AssaultRifleDefault") b->SetName("AssaultRifleDefault");
        b->SetLayer(Layer::PlayerBullet);
        b->GetComponent<engine::RigidBody>()->SetVelocity({35, 0, 0});
        b->GetComponent<game::ExplodingProjectile>()->Init(12, game::BulletMaster::Player);
        return range.UntilPooled(*b);
    };
    for (int i = 0; i < 200; ++i) shot();  // impacts return after 1.5 s: the pool fills
    const bench::AllocationMark before = bench::MarkAllocations();
    int frames = 0;
    for (auto _ : state) frames += shot();
    bench::ReportAllocationsPerIteration(state, before);
    state.counters["frames_per_iter"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BulletStrike);

}  // namespace
