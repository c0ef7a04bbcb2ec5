// The physics budgets: one step of a busy mini level (30 enemy-sized capsules walking, 60
// bullets in flight, a level of about 120 static boxes) inside the 1 ms frame with no heap
// allocation in steady state; and adding and removing a mini level's static geometry, part of
// the 30 ms it may take to move to the next mini level.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "PhysicsBeside.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/Layers.h"

namespace {

using engine::GameObject;
using engine::RigidBody;
namespace Layer = game::Layer;

constexpr int kEnemies = 30;
constexpr int kBullets = 60;

// A small fixed sequence, so every run is the same.
struct Dice {
    uint32_t state = 12345;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

GameObject& StaticBox(engine::World& world, GameObject& parent, const glm::vec3& position, const glm::vec3& size,
                      int layer, bool trigger = false, float yawDegrees = 0) {
    GameObject& o = world.CreateObject("Box", &parent);
    o.SetLayer(layer);
    o.transform().SetPosition(position);
    if (yawDegrees != 0) o.transform().SetEulerAngles({0, yawDegrees, 0});
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
}

// A mini level 28 wide and 60 deep: merged floor slabs, walls in 4-unit segments, three cross
// walls with doorways, cover, slopes, air walls and the trigger zones: 119 boxes.
GameObject& BuildMiniLevel(engine::World& world, bool active = true) {
    GameObject& root = world.CreateObject("Level");
    if (!active) root.SetActive(false);
    Dice dice;
    for (int i = 0; i < 4; ++i) StaticBox(world, root, {0, -0.5f, 7.5f + 15 * i}, {28, 1, 15}, Layer::Ground);
    for (int i = 0; i < 15; ++i) {
        StaticBox(world, root, {-14, 1.5f, 2 + 4 * i}, {0.4f, 3, 4}, Layer::Wall);
        StaticBox(world, root, {14, 1.5f, 2 + 4 * i}, {0.4f, 3, 4}, Layer::Wall);
    }
    for (int i = 0; i < 7; ++i) {
        StaticBox(world, root, {-12 + 4 * i, 1.5f, 0}, {4, 3, 0.4f}, Layer::Wall);
        StaticBox(world, root, {-12 + 4 * i, 1.5f, 60}, {4, 3, 0.4f}, Layer::Wall);
    }
    for (int row = 1; row <= 3; ++row)
        for (int i = 0; i < 6; ++i)
            if (i != 2) StaticBox(world, root, {-12 + 4.8f * i, 1.5f, 15.0f * row}, {4, 3, 0.4f}, Layer::Wall);
    for (int i = 0; i < 40; ++i)
        StaticBox(world, root, {dice.Range(-12, 12), 0.5f, dice.Range(3, 57)}, {1, 1, 1}, Layer::Cover, false,
                  dice.Range(0, 90));
    for (int i = 0; i < 4; ++i) {
        GameObject& slope = StaticBox(world, root, {-10 + 6.5f * i, 0.3f, 8 + 12 * i}, {3, 0.2f, 4}, Layer::Slope);
        slope.transform().SetEulerAngles({15, 0, 0});
    }
    for (int i = 0; i < 6; ++i) StaticBox(world, root, {-9 + 3.6f * i, 1.5f, 45}, {3, 3, 0.2f}, Layer::AirWall);
    for (int i = 0; i < 4; ++i) StaticBox(world, root, {-8 + 5.3f * i, 1, 30}, {4, 2, 4}, Layer::Default, true);
    StaticBox(world, root, {0, 1, 58}, {2.6f, 2, 2.6f}, Layer::Default, true);  // the end lift
    StaticBox(world, root, {0, 1.5f, 57}, {4, 3, 0.4f}, Layer::Wall);            // its blocking box
    return root;
}

// An enemy walking back and forth between two points: kinematic and moved along as its agent
// does, or dynamic and driven by its velocity as the character is.
class Walker : public engine::Component {
public:
    glm::vec3 from{0}, to{0};
    RigidBody* body = nullptr;

protected:
    void OnStep() override {
        glm::vec3 d = to - transform().position();
        d.y = 0;
        if (glm::dot(d, d) < 0.25f) {
            std::swap(from, to);
            return;
        }
        const glm::vec3 v = glm::normalize(d) * 3.0f;
        if (body->isKinematic())
            transform().Translate(v * engine::Time::kFixedStep);
        else
            body->SetVelocity({v.x, body->velocity().y, v.z});
    }
};

// A bullet flying from one enemy outward; it is fired again when it hits or after a second.
// With `pooled` it goes back to its pool and is taken out again, as the guns do.
class Shot : public engine::Component {
public:
    std::vector<GameObject*>* shooters = nullptr;
    Dice* dice = nullptr;
    RigidBody* body = nullptr;
    bool pooled = false;
    int life = 0;

    void Fire() {
        GameObject& from = *(*shooters)[static_cast<size_t>(dice->Next() * shooters->size()) % shooters->size()];
        if (pooled) {
            gameObject().SetActive(false);
            gameObject().SetActive(true);
        }
        gameObject().SetLayer(dice->Next() < 0.5f ? Layer::PlayerBullet : Layer::EnemyBullet);
        const float a = dice->Range(0, 6.2831853f);
        const glm::vec3 dir(std::cos(a), 0, std::sin(a));
        // Fire points lie outside the shooter's own capsule.
        transform().SetPosition(from.transform().position() + glm::vec3(0, 1.2f, 0) + dir * 0.7f);
        body->SetVelocity(dir * 20.0f);
        life = 50;
    }

protected:
    void OnStep() override {
        if (--life <= 0) Fire();
    }
    void OnContactBegin(const engine::Contact&) override { life = 0; }
};

struct BusyLevel {
    engine::World world{engine::WorldSettings{}};
    engine::PhysicsWorld physics{world};
    std::vector<GameObject*> enemies;
    Dice dice;

    BusyLevel(bool kinematicEnemies, bool pooledBullets) {
        physics.SetGravity({0, -25, 0});
        BuildMiniLevel(world);
        for (int i = 0; i < kEnemies; ++i) {
            GameObject& e = world.CreateObject("Enemy");
            e.SetLayer(Layer::Enemy);
            const glm::vec3 at(dice.Range(-11, 11), 0.05f, dice.Range(3, 57));
            e.transform().SetPosition(at);
            auto& capsule = e.AddComponent<engine::CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 1.8f;
            capsule.center = {0, 0.9f, 0};
            auto& body = e.AddComponent<RigidBody>();
            body.SetFreezeRotation(true);
            body.SetKinematic(kinematicEnemies);
            auto& walker = e.AddComponent<Walker>();
            walker.body = &body;
            walker.from = at;
            walker.to = glm::vec3(dice.Range(-11, 11), 0, dice.Range(3, 57));
            enemies.push_back(&e);
        }
        for (int i = 0; i < kBullets; ++i) {
            GameObject& b = world.CreateObject("Bullet");
            b.AddComponent<engine::SphereCollider>().radius = 0.1f;
            auto& body = b.AddComponent<RigidBody>();
            body.SetUseGravity(false);
            body.SetContinuous(true);
            auto& shot = b.AddComponent<Shot>();
            shot.shooters = &enemies;
            shot.dice = &dice;
            shot.body = &body;
            shot.pooled = pooledBullets;
            shot.life = 1 + i % 50;  // spread the firing over the first second
            shot.Fire();
        }
        // Warm up: first frames, every bullet fired a few times, containers at their size.
        for (int i = 0; i < 300; ++i) world.Frame(engine::Time::kFixedStep);
    }
};

void BM_PhysicsBusyStep(benchmark::State& state) {
    BusyLevel level(state.range(0) != 0, state.range(1) != 0);
    const bench::AllocationMark before = bench::MarkAllocations();
    for (auto _ : state) level.world.Frame(engine::Time::kFixedStep);  // exactly one step
    bench::ReportAllocationsPerIteration(state, before);
    state.counters["bodies"] = static_cast<double>(level.physics.bodyCount());
    state.counters["colliders"] = static_cast<double>(level.physics.colliderCount());
}
// kinematic: the enemies walk under their agents (as in play) or by velocity; pooled: bullets
// are fired again in place, or each shot goes back to its pool and out again as the guns do.
BENCHMARK(BM_PhysicsBusyStep)
    ->ArgNames({"kinematic", "pooled"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

// The same steps, the engine's physics step alone (its components run untimed around it), and
// the library stepping a bare copy of the same bodies beside it: "bare_us" and "ratio".
void BM_PhysicsBusyStepBesideBare(benchmark::State& state) {
    BusyLevel level(state.range(0) != 0, state.range(1) != 0);
    bench::PhysicsStepStopwatch stopwatch(level.world);
    bench::BareLibraryCopy bare;
    double engineSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        level.world.Frame(engine::Time::kFixedStep);
        const double step = stopwatch.TakeSeconds();
        bare.CopyFrom(level.physics.scene().library());
        const bench::Clock::time_point t0 = bench::Clock::now();
        bare.Step(engine::Time::kFixedStep);
        bareSeconds += std::chrono::duration<double>(bench::Clock::now() - t0).count();
        engineSeconds += step;
        state.SetIterationTime(step);
    }
    state.counters["bare_us"] = benchmark::Counter(bareSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
    state.counters["continuous"] = bare.continuousCount();
    state.counters["objects"] = bare.objectCount();
}
BENCHMARK(BM_PhysicsBusyStepBesideBare)
    ->ArgNames({"kinematic", "pooled"})
    ->Args({1, 1})
    ->Args({0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Building a mini level's static geometry from nothing and tearing it down: objects, components
// and their physics (the first query builds what was shown).
void BM_LevelGeometryBuildAndDestroy(benchmark::State& state) {
    engine::World world{engine::WorldSettings{}};
    engine::PhysicsWorld physics{world};
    engine::RaycastHit hit;
    size_t colliders = 0;
    for (auto _ : state) {
        GameObject& level = BuildMiniLevel(world);
        benchmark::DoNotOptimize(physics.Raycast({0, 5, 30}, {0, -1, 0}, 10, hit, engine::kAllLayers));
        colliders = physics.colliderCount();
        world.Destroy(&level);
    }
    state.counters["boxes"] = static_cast<double>(colliders);
}
BENCHMARK(BM_LevelGeometryBuildAndDestroy)->Unit(benchmark::kMicrosecond);

// The physics part alone: a built level's geometry shown (and built, by the first query), then
// hidden again.
void BM_LevelGeometryShowAndHide(benchmark::State& state) {
    engine::World world{engine::WorldSettings{}};
    engine::PhysicsWorld physics{world};
    GameObject& level = BuildMiniLevel(world, false);
    engine::RaycastHit hit;
    for (auto _ : state) {
        level.SetActive(true);
        benchmark::DoNotOptimize(physics.Raycast({0, 5, 30}, {0, -1, 0}, 10, hit, engine::kAllLayers));
        level.SetActive(false);
    }
}
BENCHMARK(BM_LevelGeometryShowAndHide)->Unit(benchmark::kMicrosecond);

}  // namespace
