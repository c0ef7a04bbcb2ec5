// The navigation budgets: building the navmesh of a typical mini level (what a map without a
// bake pays once) and making it from its bake (what a mini-level change pays, well inside its
// 20 ms); a path query; and 30 enemies walking, which must cost little of a frame and allocate
// nothing.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"

using engine::NavArea;
using engine::NavBox;

namespace {

NavBox Slab(float x0, float z0, float x1, float z1) {
    return {{(x0 + x1) / 2, -0.1f, (z0 + z1) / 2},
            {(x1 - x0) / 2, 0.1f, (z1 - z0) / 2},
            {1, 0, 0, 0},
            NavArea::Walkable};
}
NavBox Solid(float x0, float z0, float x1, float z1, float height, NavArea area = NavArea::Obstacle,
             float yawDegrees = 0) {
    return {{(x0 + x1) / 2, height / 2, (z0 + z1) / 2},
            {(x1 - x0) / 2, height / 2, (z1 - z0) / 2},
            glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)),
            area};
}

// 28 x 50 units of floor in six slabs, 30 walls 3 high and 1 thick (the outline, three cross
// walls with two doorways each, partitions and pillars), 12 crates and low walls, and a 6 x 6
// platform 1.5 up reached by a 20 degree ramp.
std::vector<NavBox> TypicalMiniLevel() {
    std::vector<NavBox> boxes;
    for (float x0 : {-14.0f, 0.0f})
        for (auto [z0, z1] :
             {std::array{0.0f, 17.0f}, std::array{17.0f, 34.0f}, std::array{34.0f, 50.0f}})
            boxes.push_back(Slab(x0, z0, x0 + 14, z1));

    const float h = 3;
    boxes.push_back(Solid(-15, 0, -14, 50, h));
    boxes.push_back(Solid(14, 0, 15, 50, h));
    boxes.push_back(Solid(-15, -1, 15, 0, h));
    boxes.push_back(Solid(-15, 50, 15, 51, h));
    for (float z : {12.0f, 24.0f, 38.0f}) {
        boxes.push_back(Solid(-14, z - 0.5f, -9, z + 0.5f, h));
        boxes.push_back(Solid(-5, z - 0.5f, 5, z + 0.5f, h));
        boxes.push_back(Solid(9, z - 0.5f, 14, z + 0.5f, h));
    }
    const std::array<std::array<float, 4>, 11> partitions{{{-4.5f, 3, -3.5f, 8},
                                                           {3.5f, 3, 4.5f, 8},
                                                           {-12, 17.5f, -6, 18.5f},
                                                           {6, 17.5f, 12, 18.5f},
                                                           {-0.5f, 15, 0.5f, 21},
                                                           {-6.5f, 27, -5.5f, 35},
                                                           {1.5f, 27, 2.5f, 33},
                                                           {-14, 29.5f, -10, 30.5f},
                                                           {-5.5f, 41, -4.5f, 47},
                                                           {4.5f, 41, 5.5f, 45},
                                                           {-2, 43.5f, 2, 44.5f}}};
    for (const auto& p : partitions) boxes.push_back(Solid(p[0], p[1], p[2], p[3], h));
    for (auto [x, z] :
         {std::array{-11.0f, 5.0f}, std::array{11.0f, 5.0f}, std::array{-3.0f, 14.5f},
          std::array{3.0f, 22.0f}, std::array{-11.0f, 42.0f}, std::array{11.0f, 48.0f}})
        boxes.push_back(Solid(x - 0.5f, z - 0.5f, x + 0.5f, z + 0.5f, h));

    struct Crate {
        float x, z, width, depth, height, yaw;
    };
    for (const Crate& c :
         {Crate{-8, 3, 1, 1, 1, 0}, Crate{8, 9, 2, 1, 1, 30}, Crate{-1, 6, 1, 2, 2, 0},
          Crate{-9, 15, 2, 1, 1.5f, 0}, Crate{9, 21, 1, 1, 2, 30}, Crate{-4, 20, 1, 2, 1, 0},
          Crate{-2, 28, 2, 1, 1, 0}, Crate{-11, 34, 1, 1, 2, 30}, Crate{4, 26, 1, 1, 1.5f, 0},
          Crate{0, 35, 2, 1, 1, 0}, Crate{-9, 46, 1, 2, 2, 30}, Crate{8, 42, 2, 1, 1, 0}})
        boxes.push_back(Solid(c.x - c.width / 2, c.z - c.depth / 2, c.x + c.width / 2,
                              c.z + c.depth / 2, c.height, NavArea::Obstacle, c.yaw));

    boxes.push_back(Solid(6, 31, 12, 37, 1.5f, NavArea::Walkable));
    const float a = glm::radians(20.0f), length = 1.5f / std::sin(a);
    const glm::quat tilt = glm::angleAxis(-a, glm::vec3(1, 0, 0));
    const glm::vec3 topMiddle(9, 0.75f, 31 - 1.5f / std::tan(a) / 2);
    boxes.push_back({topMiddle - tilt * glm::vec3(0, 0.1f, 0),
                     {1, 0.1f, length / 2 + 0.2f},
                     tilt,
                     NavArea::Walkable});
    return boxes;
}

// Spots on the floor of every room (those not standing in a wall or a crate), for enemies to
// stand on and walk to.
std::vector<glm::vec3> Spots(const engine::NavMesh& mesh) {
    std::vector<glm::vec3> spots;
    for (float z : {2.5f, 9.0f, 15.5f, 21.5f, 27.5f, 35.0f, 41.5f, 48.0f})
        for (float x : {-12.0f, -7.0f, 0.0f, 7.0f, 12.0f}) {
            glm::vec3 onMesh;
            if (mesh.SamplePosition({x, 0, z}, 0.3f, onMesh)) spots.push_back(onMesh);
        }
    return spots;
}

engine::NavBuildSettings WithCellSize(benchmark::State& state) {
    engine::NavBuildSettings s;
    s.cellSize = static_cast<float>(state.range(0)) / 1000.0f;
    return s;
}

void BM_BuildMiniLevelNavMesh(benchmark::State& state) {
    const std::vector<NavBox> level = TypicalMiniLevel();
    const engine::NavBuildSettings settings = WithCellSize(state);
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = engine::NavMesh::Build(level, settings);
        if (!mesh) {
            state.SkipWithError(mesh.error().c_str());
            return;
        }
        polygons = (*mesh)->polygonCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
    state.counters["boxes"] = static_cast<double>(level.size());
}
BENCHMARK(BM_BuildMiniLevelNavMesh)
    ->ArgName("cell_mm")
    ->Arg(200)
    ->Arg(250)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);

// What a mini level's build pays for its mesh when the map was baked: the tile's bytes loaded
// into Detour and the floors taken from the boxes.
void BM_MiniLevelNavMeshFromBake(benchmark::State& state) {
    const std::vector<NavBox> level = TypicalMiniLevel();
    auto bake = engine::BakeNavMesh(level);
    if (!bake) {
        state.SkipWithError(bake.error().c_str());
        return;
    }
    for (auto _ : state) {
        if (engine::NavInputFingerprint(level) != bake->fingerprint) state.SkipWithError("fingerprint changed");
        auto mesh = engine::NavMesh::FromTile(level, bake->tile);
        if (!mesh) {
            state.SkipWithError(mesh.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["tile_bytes"] = static_cast<double>(bake->tile.size());
}
BENCHMARK(BM_MiniLevelNavMeshFromBake)->Unit(benchmark::kMicrosecond);

void BM_PathAcrossMiniLevel(benchmark::State& state) {
    auto mesh = engine::NavMesh::Build(TypicalMiniLevel());
    if (!mesh) {
        state.SkipWithError(mesh.error().c_str());
        return;
    }
    std::vector<glm::vec3> corners;
    corners.reserve(engine::NavMesh::kMaxCorners);
    // From the start lift, up onto the platform, and from the platform to the far end.
    const glm::vec3 start(0, 0, 1.5f), platform(9, 1.5f, 34), end(0, 0, 48);
    (*mesh)->FindPath(start, end, corners);  // warm
    const uint64_t before = bench::AllocationCount();
    size_t cornerCount = 0;
    for (auto _ : state) {
        bool found = (*mesh)->FindPath(start, platform, corners);
        cornerCount = corners.size();
        found = (*mesh)->FindPath(platform, end, corners) && found;
        benchmark::DoNotOptimize(found);
    }
    bench::ReportAllocationsPerIteration(state, before);
    state.counters["corners_to_platform"] = static_cast<double>(cornerCount);
    state.counters["queries"] = 2;
}
BENCHMARK(BM_PathAcrossMiniLevel)->Unit(benchmark::kMicrosecond);

// A point walking at 5 units/s along a path, back and forth: the soldier being chased.
class Runner {
public:
    Runner(const engine::NavMesh& mesh, const glm::vec3& from, const glm::vec3& to) {
        mesh.FindPath(from, to, path_);
    }
    bool ok() const { return path_.size() >= 2; }
    glm::vec3 At(float seconds) const {
        float length = 0;
        for (size_t i = 1; i < path_.size(); ++i) length += glm::distance(path_[i - 1], path_[i]);
        float d = std::fmod(seconds * 5.0f, 2 * length);
        if (d > length) d = 2 * length - d;
        for (size_t i = 1; i < path_.size(); ++i) {
            const float leg = glm::distance(path_[i - 1], path_[i]);
            if (d <= leg) return glm::mix(path_[i - 1], path_[i], d / leg);
            d -= leg;
        }
        return path_.back();
    }

private:
    std::vector<glm::vec3> path_;
};

// 30 enemies on the typical mini level; one frame of one physics step per iteration. Patrolling
// ones walk between rooms giving the same destination every step (the path stands); chasing
// ones all follow the soldier across the level, so every one of them plans anew every step.
void AgentsWalking(benchmark::State& state, bool chase) {
    engine::World world(engine::WorldSettings{});
    engine::NavigationWorld nav(world);
    auto mesh = engine::NavMesh::Build(TypicalMiniLevel());
    if (!mesh) {
        state.SkipWithError(mesh.error().c_str());
        return;
    }
    const std::vector<glm::vec3> spots = Spots(**mesh);
    const Runner soldier(**mesh, {-12, 0, 2.5f}, {12, 0, 48});
    if (!soldier.ok()) {
        state.SkipWithError("no way across the level");
        return;
    }
    nav.SetNavMesh(std::move(mesh.value()));
    constexpr int kAgents = 30;
    std::vector<engine::NavMeshAgent*> agents;
    std::vector<size_t> goal(kAgents);
    for (int i = 0; i < kAgents; ++i) {
        engine::GameObject& o = world.CreateObject("Enemy");
        o.transform().SetPosition(spots[i % spots.size()]);
        agents.push_back(&o.AddComponent<engine::NavMeshAgent>());
        goal[i] = (i * 7 + 11) % spots.size();
    }
    int step = 0;
    auto frame = [&] {
        const glm::vec3 target = soldier.At(++step * engine::Time::kFixedStep);
        for (int i = 0; i < kAgents; ++i) {
            engine::NavMeshAgent& agent = *agents[i];
            if (chase) {
                agent.SetDestination(target);
                continue;
            }
            if (!agent.hasPath()) goal[i] = (goal[i] + 13) % spots.size();
            agent.SetDestination(spots[goal[i]]);
        }
        world.Frame(engine::Time::kFixedStep);
    };
    for (int i = 0; i < 200; ++i) frame();  // every agent under way and its buffers grown
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) frame();
    bench::ReportAllocationsPerIteration(state, before);
    int walking = 0;
    for (auto* a : agents) walking += a->hasPath() ? 1 : 0;
    state.counters["walking"] = walking;
    state.counters["spots"] = static_cast<double>(spots.size());
}
void BM_ThirtyAgentsPatrolling(benchmark::State& state) {
    AgentsWalking(state, false);
}
void BM_ThirtyAgentsChasing(benchmark::State& state) {
    AgentsWalking(state, true);
}
BENCHMARK(BM_ThirtyAgentsPatrolling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThirtyAgentsChasing)->Unit(benchmark::kMicrosecond);

}  // namespace
