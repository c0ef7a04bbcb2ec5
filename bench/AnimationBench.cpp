// One frame of animation for a crowded mini level: 40 rigs (the character, enemies, lifts,
// panels), each playing a looping clip of 10 tracks on its parts with an event per play.
// Steady state must allocate nothing.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "AllocationCounter.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

constexpr int kRigs = 40;
// Also the number of tracks: track i drives the child named Part i, so the clip and the rigs must
// be built from the same count.
constexpr int kParts = 10;

// Never reset, so only differences between two readings mean anything; the warm-up frames add to
// it too.
int gSteps = 0;  // events received, over every rig

struct StepCounter : engine::Component {
    void Step(const std::string& foot) {
        // The clip's event passes "left foot down". Counting only non-empty strings means the
        // figure also shows that the argument arrived.
        if (!foot.empty()) ++gSteps;
    }
};
// The clip names its event's method as text; this registration ties "Step" to the member function.
const bool registered =
    engine::RegisterComponent<StepCounter>("BenchStepCounter").Method("Step", &StepCounter::Step);

// Walk: a looping clip whose tracks cycle through every property kind on Part0..Part9.
std::string WalkController() {
    static const char* const kinds[] = {"position", "rotation", "scale", "color", "active"};
    std::string tracks;
    for (int i = 0; i < kParts; ++i) {
        // With ten parts and five kinds each kind is used twice: Part3 and Part8 get the colour
        // track, for example.
        const std::string kind = kinds[i % 5];
        std::string keys;
        if (kind == "active")
            keys = "[[0, true], [0.5, true]]";
        else if (kind == "color")
            keys = "[[0, [1, 1, 1, 1]], [0.4, [1, 0.5, 0.5, 1]], [0.8, [1, 1, 1, 1]]]";
        else if (kind == "rotation")
            keys = "[[0, [0, 0, -20]], [0.4, [0, 0, 20]], [0.8, [0, 0, -20]]]";
        else
            keys = "[[0, [0, 0, 0]], [0.2, [0, 0.1, 0]], [0.4, [0, 0, 0.2]], [0.8, [0, 0, 0]]]";
        // Replaces the position-like keys chosen by the last branch above, whose zeros would scale
        // the part down to nothing.
        if (kind == "scale") keys = "[[0, [1, 1, 1]], [0.4, [1.1, 0.9, 1]], [0.8, [1, 1, 1]]]";
        if (i) tracks += ",";
        tracks += R"({"path": "Part)" + std::to_string(i) + R"(", "property": ")" + kind +
                  R"(", "keys": )" + keys + "}";
    }
    return R"({"parameters": {"Move": "bool"},
      "layers": [{"name": "Base", "default": "Walk", "states": [{"name": "Walk", "clip": "Walk"}],
                  "transitions": [{"from": "Walk", "to": "Walk", "conditions": [{"parameter": "Move", "equals": true}]}]}],
      "clips": {"Walk": {"length": 0.8, "loop": true, "tracks": [)" +
           tracks +
           R"(], "events": [{"time": 0.4, "method": "Step", "string": "left foot down"}]}}})";
}

void BM_AnimateFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps benchmark programs running at the same time out of each other's folder.
    const fs::path root =
        fs::temp_directory_path() / ("stillfire_anim_bench_" + std::to_string(getpid()));
    fs::create_directories(root / "animations/Bench");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a rig loads it.
    std::ofstream(root / "animations/Bench/Walk.json") << WalkController();
    {
        // The world lives in an inner scope so that it is gone before its content folder is
        // removed below.
        engine::WorldSettings settings;
        settings.contentRoot = root;
        engine::World world(settings);
        // Declared after the world it works on, so it is destroyed first.
        engine::AnimationSystem animation(world);
        for (int r = 0; r < kRigs; ++r) {
            engine::GameObject& rig = world.CreateObject("Rig" + std::to_string(r));
            for (int p = 0; p < kParts; ++p) world.CreateObject("Part" + std::to_string(p), &rig);
            rig.AddComponent<StepCounter>();
            auto& animator = rig.AddComponent<engine::Animator>();
            animator.speed = 1.0f + 0.01f * static_cast<float>(r);  // rigs out of step, as in play
            animator.SetController("Bench/Walk");
            // Without a controller the loop would time idle rigs and report a flattering figure,
            // so the benchmark stops with an error instead.
            if (!animator.hasController()) {
                state.SkipWithError("the bench controller did not load");
                return;
            }
        }
        // 120 frames are 2 seconds, two and a half plays of the 0.8-second clip even for the
        // slowest rig.
        for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);  // warm-up: every event has fired

        // Both readings come after set-up and warm-up, so the counters cover the timed frames
        // alone.
        const uint64_t before = bench::AllocationCount();
        const int stepsBefore = gSteps;
        for (auto _ : state) world.Frame(1.0f / 60.0f);
        bench::ReportAllocationsPerIteration(state, before);
        // A check that the animation really ran: at speed 1 a play takes 48 frames, and the 40
        // speeds add up to 47.8, so about one event per frame is expected.
        state.counters["events_per_frame"] = benchmark::Counter(
            static_cast<double>(gSteps - stepsBefore), benchmark::Counter::kAvgIterations);
        state.counters["animators"] = kRigs;
        state.counters["tracks"] = kRigs * kParts;
    }
    fs::remove_all(root);
}
BENCHMARK(BM_AnimateFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
