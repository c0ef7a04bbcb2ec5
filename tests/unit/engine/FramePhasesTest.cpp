// The frame's order, written once in World::Frame: first frames, the host's messages, input
// (bindings, then routing), the physics steps (components, then the systems in their declared
// order), the frame's callbacks, the sequences, animation, the late callbacks, drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/host/HostMessageQueue.h"

namespace {

std::vector<std::string> phases;

struct Recorder : engine::Component {
    std::string name;
    InputStage stage = InputStage::Bindings;
    void OnCreate() override { TakeInput(stage); }
    void OnFirstFrame() override {
        phases.push_back(name + " first frame");
        StartSequence(Waiting());
    }
    void OnInput() override { phases.push_back(name + " input"); }
    void OnStep() override { phases.push_back(name + " step"); }
    void OnFrame() override { phases.push_back(name + " frame"); }
    void OnLateFrame() override { phases.push_back(name + " late frame"); }
    engine::Sequence Waiting() {
        co_await engine::WaitFrames(1);
        phases.push_back(name + " sequence");
    }
};

struct Module : engine::WorldSystem {
    Module(std::string n, int o) : name(std::move(n)), declared(o) {}
    int order() const override { return declared; }
    void Step(engine::World&, float) override { phases.push_back(name + " step"); }
    void Animate(engine::World&, float) override { phases.push_back(name + " animate"); }
    void Render(engine::World&) override { phases.push_back(name + " render"); }
    std::string name;
    int declared;
};

TEST(FramePhases, OneFrameRunsEveryPhaseInItsPlace) {
    phases.clear();
    engine::World world{engine::WorldSettings{}};
    // Made in the wrong order on purpose: they run in the order they declare.
    Module drawing("drawing", engine::WorldSystem::kRenderOrder), physics("physics", engine::WorldSystem::kPhysicsOrder),
        navigation("navigation", engine::WorldSystem::kNavigationOrder);
    world.AddSystem(&drawing);
    world.AddSystem(&physics);
    world.AddSystem(&navigation);
    // The router is made before the binding: the stages, not the making, put the binding first.
    auto make = [&](const char* name, engine::Component::InputStage stage) {
        engine::GameObject& o = world.CreateObject(name);
        o.SetActive(false);
        auto& r = o.AddComponent<Recorder>();
        r.name = name;
        r.stage = stage;
        o.SetActive(true);
    };
    make("canvas", engine::Component::InputStage::Routing);
    make("keys", engine::Component::InputStage::Bindings);
    world.hostMessages().Post([] { phases.push_back("host message"); });

    world.Frame(0.02f);  // one step of 0.02 s
    phases.clear();
    world.hostMessages().Post([] { phases.push_back("host message"); });
    world.Frame(0.02f);
    EXPECT_EQ(phases, (std::vector<std::string>{
                          "host message", "keys input", "canvas input",                    // before the steps
                          "canvas step", "keys step", "navigation step", "physics step", "drawing step",
                          "canvas frame", "keys frame",                                    // the frame's work
                          "canvas sequence", "keys sequence",                              // then due sequences
                          "navigation animate", "physics animate", "drawing animate",
                          "canvas late frame", "keys late frame",
                          "navigation render", "physics render", "drawing render",
                      }));
    world.RemoveSystem(&drawing);
    world.RemoveSystem(&physics);
    world.RemoveSystem(&navigation);
}

// Most of a scene's parts (meshes, materials, colliders) override none of the three hooks of
// every frame: after their first frame the world calls none of them, and the parts that do
// override a hook keep being called in the order they were shown, hidden and shown again too.
struct FrameOnly : engine::Component {
    std::string name;
    void OnFrame() override { phases.push_back(name + " frame"); }
};
struct StepAndLate : engine::Component {
    std::string name;
    void OnStep() override { phases.push_back(name + " step"); }
    void OnLateFrame() override { phases.push_back(name + " late frame"); }
};
struct Plain : engine::Component {};

TEST(FramePhases, HooksLeftEmptyAreCalledOnceAndTheOthersInOrder) {
    phases.clear();
    engine::World world{engine::WorldSettings{}};
    engine::GameObject& a = world.CreateObject("a");
    a.AddComponent<FrameOnly>().name = "a";
    for (int i = 0; i < 50; ++i) world.CreateObject("part").AddComponent<Plain>();
    engine::GameObject& b = world.CreateObject("b");
    b.AddComponent<StepAndLate>().name = "b";
    b.AddComponent<Plain>();
    engine::GameObject& c = world.CreateObject("c");
    c.AddComponent<FrameOnly>().name = "c";

    world.Frame(0.02f);
    world.Frame(0.02f);  // every empty default has been met once
    phases.clear();
    const uint64_t before = world.hookCalls();
    world.Frame(0.02f);
    EXPECT_EQ(world.hookCalls() - before, 4u) << "a's and c's frame, b's step and late frame";
    EXPECT_EQ(phases, (std::vector<std::string>{"b step", "a frame", "c frame", "b late frame"}));

    // Shown again, a part stays known for what it leaves empty and goes to the end of the order.
    a.SetActive(false);
    a.SetActive(true);
    world.Frame(0.02f);  // a's first frame again is not part of this
    phases.clear();
    const uint64_t shown = world.hookCalls();
    world.Frame(0.02f);
    EXPECT_EQ(world.hookCalls() - shown, 4u);
    EXPECT_EQ(phases, (std::vector<std::string>{"b step", "c frame", "a frame", "b late frame"}));
}

// A component with nothing to do for a while rests: the frame passes over it, its place in the
// order kept, until it wakes; a rest outlasts hiding and showing. An effect rests once it has
// nothing out and nothing to emit, and wakes when played.
struct Sleeper : engine::Component {
    std::string name;
    bool restNext = false;
    void OnFrame() override {
        phases.push_back(name + " frame");
        if (restNext) RestFrame();
        restNext = false;
    }
    using engine::Component::WakeFrame;
};

TEST(FramePhases, ARestingComponentIsPassedOverInItsPlaceUntilItWakes) {
    phases.clear();
    engine::World world{engine::WorldSettings{}};
    auto& a = world.CreateObject("a").AddComponent<Sleeper>();
    a.name = "a";
    engine::GameObject& bObject = world.CreateObject("b");
    auto& b = bObject.AddComponent<Sleeper>();
    b.name = "b";
    world.Frame(0.02f);
    world.Frame(0.02f);
    a.restNext = true;
    world.Frame(0.02f);
    phases.clear();
    const uint64_t before = world.hookCalls();
    world.Frame(0.02f);
    EXPECT_EQ(phases, (std::vector<std::string>{"b frame"}));
    EXPECT_EQ(world.hookCalls() - before, 1u) << "the resting one is not called at all";

    bObject.SetActive(false);
    bObject.SetActive(true);  // b goes to the end of the order; a keeps its place before it
    a.WakeFrame();
    world.Frame(0.02f);
    phases.clear();
    world.Frame(0.02f);
    EXPECT_EQ(phases, (std::vector<std::string>{"a frame", "b frame"}));

    b.restNext = true;
    world.Frame(0.02f);
    bObject.SetActive(false);
    bObject.SetActive(true);
    phases.clear();
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(phases, (std::vector<std::string>{"a frame", "a frame"})) << "shown again, still resting";
}

TEST(FramePhases, AnEffectWithNothingOutCostsTheFrameNothingAndPlaysWhenPlayed) {
    engine::World world{engine::WorldSettings{}};
    auto& fx = world.CreateObject("fx").AddComponent<engine::ParticleSystem>();
    fx.bursts = {{0, 5}};
    fx.duration = 0.04f;
    fx.startLifetime = 0.1f;
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);
    uint64_t before = world.hookCalls();
    world.Frame(0.02f);
    EXPECT_EQ(world.hookCalls() - before, 0u) << "never played, nothing out";

    fx.Play();
    world.Frame(0.02f);
    EXPECT_EQ(fx.liveCount(), 5u);
    for (int i = 0; i < 10 && fx.isAlive(); ++i) world.Frame(0.02f);
    ASSERT_FALSE(fx.isAlive()) << "the burst has died out";
    world.Frame(0.02f);
    before = world.hookCalls();
    world.Frame(0.02f);
    EXPECT_EQ(world.hookCalls() - before, 0u) << "spent";
    fx.Play();
    world.Frame(0.02f);
    EXPECT_EQ(fx.liveCount(), 5u) << "played again";
}

}  // namespace
