// Readying an animator ahead of play: controllers parsed and room made when a level is built,
// so that a controller swap in play (a gun change, a boss's rage) takes nothing from the heap.
#include "unit/animation/AnimationTestWorld.h"
#include "unit/support/HeapAllocations.h"

namespace {

using AnimatorPrepare = testing_support::AnimationTest;

engine::Animator& HiddenRig(engine::World& world, const char* controller) {
    engine::GameObject& root = world.CreateObject("Rig");
    world.CreateObject("Hips", &root);
    world.CreateObject("Arm", &root);
    root.SetActive(false);
    auto& animator = root.AddComponent<engine::Animator>();
    animator.controller = controller;
    return animator;
}

TEST_F(AnimatorPrepare, SwapsToPreparedControllersParseAndAllocateNothing) {
    engine::Animator& a = HiddenRig(world, "Test/Layers");
    a.gameObject().SetActive(true);
    world.Frame(0.02f);
    ASSERT_TRUE(a.hasController());

    a.Prepare(std::vector<std::string>{"Test/Machine"});
    const uint64_t before = tests::HeapAllocations();
    // Machine has a parameter more than Layers and no tracks; Layers has four tracks.
    a.SetController("Test/Machine");
    a.SetController("Test/Layers");
    a.SetController("Test/Machine");
    EXPECT_EQ(tests::HeapAllocations() - before, 0u);
    EXPECT_EQ(a.controllerPath(), "Test/Machine");
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "Idle") << "the swapped-in controller plays from its default state";
}

TEST_F(AnimatorPrepare, AHiddenAnimatorJoinsTheFrameOnlyWhenShownAsWithoutIt) {
    engine::Animator& a = HiddenRig(world, "Test/Layers");
    a.Prepare(std::vector<std::string>{"Test/Machine"});
    EXPECT_FALSE(a.hasController()) << "nothing is taken before the first show";
    EXPECT_EQ(animation.animatorCount(), 0u);
    a.gameObject().SetActive(true);
    EXPECT_TRUE(a.hasController());
    EXPECT_EQ(animation.animatorCount(), 1u);
}

// A controller file that does not load is reported as when an animator first meets it, and
// the animator is prepared for the others.
TEST_F(AnimatorPrepare, ABadAlternativeIsSkipped) {
    engine::Animator& a = HiddenRig(world, "Test/Layers");
    a.Prepare(std::vector<std::string>{"Test/NoSuchController", "Test/Machine"});
    a.gameObject().SetActive(true);
    world.Frame(0.02f);
    const uint64_t before = tests::HeapAllocations();
    a.SetController("Test/Machine");
    EXPECT_EQ(tests::HeapAllocations() - before, 0u);
    EXPECT_TRUE(a.hasController());
}

}  // namespace
