// Timed sequences: frames, game seconds under the time scale, real seconds, and stopping when
// the owner is hidden - including a sequence that hides its own object.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/World.h"

namespace {

// Its sequences are coroutines that append a mark after each wait, so the list shows how far each
// one has come.
struct Stepper : engine::Component {
    std::vector<std::string> marks;
    engine::Sequence Frames() {
        marks.push_back("start");
        co_await engine::WaitFrames(1);
        marks.push_back("after 1 frame");
        co_await engine::WaitFrames(2);
        marks.push_back("after 3 frames");
    }
    engine::Sequence Seconds(double s) {
        co_await engine::WaitSeconds(s);
        marks.push_back("game seconds");
    }
    engine::Sequence RealSeconds(double s) {
        co_await engine::WaitRealSeconds(s);
        marks.push_back("real seconds");
    }
    // Hides its owner while it is itself running. The coroutine goes on to its next co_await and
    // is not resumed after that, so the last mark must stay absent.
    engine::Sequence HideSelf() {
        marks.push_back("hiding");
        gameObject().SetActive(false);
        marks.push_back("rest of the step still runs");
        co_await engine::WaitFrames(1);
        marks.push_back("never");
    }
};

struct SequenceFixture : ::testing::Test {
    // Declared before the component reference, whose initialiser creates the object in this world.
    engine::World world{engine::WorldSettings{}};
    Stepper& s = world.CreateObject("s").AddComponent<Stepper>();
};

using Marks = std::vector<std::string>;

TEST_F(SequenceFixture, StartsAtOnceAndResumesFrameByFrame) {
    s.StartSequence(s.Frames());
    EXPECT_EQ(s.marks, (Marks{"start"}));
    world.Frame(0.016f);
    EXPECT_EQ(s.marks, (Marks{"start", "after 1 frame"}));
    // The second wait counts from the frame that ended the first: frame 1 ends WaitFrames(1),
    // frame 2 adds nothing, and frame 3 ends WaitFrames(2).
    world.Frame(0.016f);
    EXPECT_EQ(s.marks.size(), 2u);
    world.Frame(0.016f);
    EXPECT_EQ(s.marks, (Marks{"start", "after 1 frame", "after 3 frames"}));
    EXPECT_EQ(world.sequences().count(), 0u);
}

TEST_F(SequenceFixture, GameSecondsStretchWithTheTimeScaleRealSecondsDoNot) {
    world.time().timeScale = 0.1f;
    s.StartSequence(s.Seconds(0.5));
    s.StartSequence(s.RealSeconds(0.5));
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);  // 1 real second, 0.1 game seconds
    EXPECT_EQ(s.marks, (Marks{"real seconds"}));
    world.time().timeScale = 0.0f;
    for (int i = 0; i < 100; ++i) world.Frame(0.1f);
    EXPECT_EQ(s.marks.size(), 1u) << "paused: game time stands still";
    world.time().timeScale = 1.0f;
    // Game time stood at 0.1 s after the slowed frames and did not move while paused; 0.4 s at
    // full scale brings it to the 0.5 s waited for.
    world.Frame(0.4f);
    EXPECT_EQ(s.marks, (Marks{"real seconds", "game seconds"}));
}

TEST_F(SequenceFixture, HidingTheOwnerStopsItsSequences) {
    s.StartSequence(s.Frames());
    s.gameObject().SetActive(false);
    world.Frame(0.016f);
    // Showing the owner again does not take up the stopped sequence: its next mark was due on a
    // first frame, and two frames pass without it.
    s.gameObject().SetActive(true);
    world.Frame(0.016f);
    EXPECT_EQ(s.marks, (Marks{"start"}));
    EXPECT_EQ(world.sequences().count(), 0u);
    s.StartSequence(s.HideSelf());
    world.Frame(0.016f);
    EXPECT_EQ(s.marks, (Marks{"start", "hiding", "rest of the step still runs"}));
    EXPECT_EQ(world.sequences().count(), 0u);
    s.gameObject().SetActive(false);
    s.StartSequence(s.Frames());
    EXPECT_EQ(world.sequences().count(), 0u) << "a hidden component starts nothing";
}

}  // namespace
