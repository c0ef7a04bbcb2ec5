// The busiest frame drawn: the thirty-enemy fight of tests/support/BusyFightScene.h in the
// game's default window, every pass the renderer has. Its draw calls are a count that does not
// depend on the machine; the frame's time is the render benchmark's (BM_RenderBusyFight).
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "OffscreenGl.h"

#include "tests/support/BusyFightScene.h"

namespace {

// Measured at 18 draw calls (the level baked in one batch, drawn in two parts in the colour pass
// so that the floor's tops leave their mark for the aim ring; the parts instanced by shape; the
// walls faded in front of the soldier in both passes; the shadow map, effects, the pictures on
// the floor, the other world sprites and the interface), with room for a few more kinds of part
// or pass; a regression in the batching (a call per enemy or per bullet) goes far past it.
constexpr int kMostDrawCalls = 22;

TEST(BusyFightDrawing, TheBusiestFrameStaysUnderItsDrawCallLimit) {
    std::unique_ptr<engine::Window> window;
    ASSERT_TRUE(render_test::OpenWindow(window));
    auto fight = std::make_unique<support::BusyFight>();
    ASSERT_TRUE(fight->error.empty()) << fight->error;
    std::unique_ptr<engine::Renderer> renderer;
    ASSERT_TRUE(render_test::AttachRenderer(*fight->scene.world, *window, renderer));

    int most = 0;
    for (int frame = 0; frame < 120; ++frame) {
        fight->scene.world->Frame(support::kBusyFightFrame);
        most = std::max(most, renderer->drawCalls());
    }
    EXPECT_GT(most, 0);
    EXPECT_LE(most, kMostDrawCalls);
    EXPECT_GE(fight->Chasing(), 25) << "the fight was on while it was drawn";

    renderer.reset();  // before the World it is registered with
    fight.reset();
}

}  // namespace
