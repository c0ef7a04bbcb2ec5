// One copy of a template into the world: the character-sized rig of objects, components and
// inner references that level building and effects copy at run time.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"

namespace {

struct BenchPart : engine::Component {
    float speed = 1;
    engine::ObjectRef link;
};
const bool registered = engine::RegisterComponent<BenchPart>("BenchPart")
                            .Field("speed", &BenchPart::speed)
                            .Field("link", &BenchPart::link);

// A root with `parts` children, each with a grandchild and a component pointing at it.
std::string RigJson(int parts) {
    std::string children;
    for (int i = 0; i < parts; ++i) {
        if (i) children += ",";
        const std::string name = "Part" + std::to_string(i);
        children += R"({"name":")" + name + R"(","components":[{"type":"BenchPart","speed":2,"link":{"ref":")" + name +
                    R"(/Tip"}}],"children":[{"name":"Tip"}]})";
    }
    return R"({"name":"Rig","components":[{"type":"BenchPart","link":{"ref":"Part0"}}],"children":[)" + children + "]}";
}

void BM_CopyTemplate(benchmark::State& state) {
    engine::World world(engine::WorldSettings{});
    auto rig = engine::TemplateLoader::FromText(RigJson(static_cast<int>(state.range(0))), "bench.json", world.resources());
    if (!rig) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine::GameObject* copy = world.Instantiate(**rig);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        world.Destroy(copy);
        state.ResumeTiming();
    }
    bench::ReportAllocationsPerIteration(state, before);
    state.counters["objects"] = static_cast<double>(1 + 2 * state.range(0));
}
BENCHMARK(BM_CopyTemplate)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
