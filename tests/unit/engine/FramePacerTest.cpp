// The frame-rate cap's arithmetic on a made-up clock: each frame's sleep reaches the next
// deadline, one period after the last; a frame that ran long sleeps less; a loop that fell
// a whole period behind starts again from the present; no cap never sleeps.
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

namespace {

struct Frame {
    double workSeconds;  // how long the frame's own work took
    double sleep;        // what the pacer should answer after it
};

// Runs the frames on a clock that only the work and the sleeps move.
std::vector<double> Sleeps(engine::FramePacer& pacer, const std::vector<Frame>& frames, double start = 100.0) {
    std::vector<double> out;
    double now = start;
    for (const Frame& f : frames) {
        now += f.workSeconds;
        const double sleep = pacer.SleepAfterFrame(now);
        out.push_back(sleep);
        now += sleep;
    }
    return out;
}

TEST(FramePacer, SleepsToEachDeadlineAndStartsAfreshWhenBehind) {
    struct Case {
        const char* what;
        int fps;
        std::vector<Frame> frames;
    };
    const double p30 = 1.0 / 30, p60 = 1.0 / 60;
    const std::vector<Case> cases = {
        {"steady work at 30", 30, {{0.010, p30}, {0.010, p30 - 0.010}, {0.010, p30 - 0.010}}},
        {"a long frame sleeps less, the next is on time", 30,
         {{0.005, p30}, {0.030, p30 - 0.030}, {0.005, p30 - 0.005}}},
        {"a frame past its deadline does not sleep; the next period starts then", 60,
         {{0.002, p60}, {0.050, 0.0}, {0.004, p60 - 0.004}}},
        {"no cap", 0, {{0.010, 0.0}, {0.050, 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::FramePacer pacer;
        pacer.SetFramesPerSecond(c.fps);
        const std::vector<double> sleeps = Sleeps(pacer, c.frames);
        for (size_t i = 0; i < sleeps.size(); ++i) EXPECT_NEAR(sleeps[i], c.frames[i].sleep, 1e-9) << "frame " << i;
    }
}

TEST(FramePacer, ThirtyFramesTakeOneSecondWhateverTheWorkUnderAPeriod) {
    engine::FramePacer pacer;
    pacer.SetFramesPerSecond(30);
    double now = 0;
    now += pacer.SleepAfterFrame(now);  // the first frame sets the pace
    const double start = now;
    for (int i = 0; i < 30; ++i) {
        now += 0.001 * (i % 7) * 3;  // uneven work, all under 1/30 s
        now += pacer.SleepAfterFrame(now);
    }
    EXPECT_NEAR(now - start, 1.0, 1e-9);
    // A new cap starts a new pace from the frame that sees it.
    pacer.SetFramesPerSecond(60);
    EXPECT_NEAR(pacer.SleepAfterFrame(now + 0.004), 1.0 / 60, 1e-9);
}

}  // namespace
