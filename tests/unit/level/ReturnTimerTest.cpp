// The effects' return timers: an armed timer goes back to its pool on the first frame whose
// sum of frame times reaches its `deathtimer` (the same float sums however it is armed), in
// its own place in the frame phase, only while shown; an armed timer costs the frame no call
// until it is due.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/level/PoolReturnTimer.h"

namespace {

std::vector<std::string> events;

// Goes back as a pool's Put does: hidden, noted with the frame it went on.
struct TestTimer : game::PoolReturnTimer {
    std::string name;
    void ReturnToPool() override {
        events.push_back(name + " returned on " + std::to_string(world().time().frameCount));
        gameObject().SetActive(false);
    }
};

struct FrameNote : engine::Component {
    void OnFrame() override { events.push_back("note"); }
};

enum class Arming { ShowThenArm, ArmThenShow, FieldBeforeShow, PlainWriteWhileShown };

void ArmTimer(TestTimer& timer) { timer.Arm(); }

TestTimer& MakeTimer(engine::World& world, const std::string& name, float deathtimer, Arming arming) {
    engine::GameObject& o = world.CreateObject(name);
    if (arming != Arming::ShowThenArm && arming != Arming::PlainWriteWhileShown) o.SetActive(false);
    auto& timer = o.AddComponent<TestTimer>();
    timer.name = name;
    timer.deathtimer = deathtimer;
    switch (arming) {
        case Arming::ShowThenArm: ArmTimer(timer); break;                     // a new copy from the pool
        case Arming::ArmThenShow: ArmTimer(timer), o.SetActive(true); break;  // a pooled one handed out
        case Arming::FieldBeforeShow: timer.isNeed = true, o.SetActive(true); break;  // armed by its template
        case Arming::PlainWriteWhileShown: timer.isNeed = true; break;
    }
    return timer;
}

// The frame on which a timer shown before frame 1 is due: the first whose running float sum
// of frame times reaches the limit (0: not within `frames`).
uint64_t DueFrame(float deathtimer, float frameSeconds, float timeScale, int frames) {
    float timer = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        timer += frameSeconds * timeScale;
        if (timer >= deathtimer) return static_cast<uint64_t>(frame);
    }
    return 0;
}

TEST(ReturnTimer, GoesBackOnTheFrameItsSumOfFrameTimesReachesTheLimitHoweverArmed) {
    struct Case {
        const char* what;
        float deathtimer;
        float frameSeconds;
        float timeScale;
        Arming arming;
    };
    const Case cases[] = {
        {"a flash made new", 1.0f, 1.0f / 60, 1, Arming::ShowThenArm},
        {"an impact handed out of its pool", 1.5f, 1.0f / 60, 1, Arming::ArmThenShow},
        {"a pickup effect armed by its template", 1.0f, 1.0f / 60, 1, Arming::FieldBeforeShow},
        {"armed by a plain write while shown", 1.0f, 1.0f / 60, 1, Arming::PlainWriteWhileShown},
        {"slowed down while the soldier dies", 0.3f, 1.0f / 60, 0.1f, Arming::ShowThenArm},
        {"uneven frames", 1.5f, 0.0173f, 1, Arming::ArmThenShow},
        {"paused", 1.0f, 1.0f / 60, 0, Arming::ArmThenShow},
    };
    constexpr int kFrames = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        engine::World world{engine::WorldSettings{}};
        world.time().timeScale = c.timeScale;
        TestTimer& timer = MakeTimer(world, "t", c.deathtimer, c.arming);
        for (int i = 0; i < kFrames && events.empty(); ++i) world.Frame(c.frameSeconds);
        const uint64_t due = DueFrame(c.deathtimer, c.frameSeconds, c.timeScale, kFrames);
        if (due == 0) {
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(timer.isNeed);
            continue;
        }
        EXPECT_EQ(events, (std::vector<std::string>{"t returned on " + std::to_string(due)}));
        EXPECT_FALSE(timer.isNeed);
        EXPECT_EQ(timer.timer, 0.0f);
    }
}

TEST(ReturnTimer, TimersDueOnOneFrameGoBackInTheirPlacesInTheFramePhase) {
    // Shown a, note, b, armed b first: the order of showing, not of arming, and the note's
    // frame call between the two returns.
    events.clear();
    engine::World world{engine::WorldSettings{}};
    engine::GameObject& a = world.CreateObject("a");
    a.SetActive(false);
    auto& timerA = a.AddComponent<TestTimer>();
    timerA.name = "a";
    timerA.deathtimer = 0.5f;
    a.SetActive(true);
    world.CreateObject("note").AddComponent<FrameNote>();
    TestTimer& timerB = MakeTimer(world, "b", 0.5f, Arming::ShowThenArm);
    ArmTimer(timerA);
    const uint64_t due = DueFrame(0.5f, 1.0f / 60, 1, 100);
    for (uint64_t i = 1; i < due; ++i) world.Frame(1.0f / 60);
    events.clear();
    world.Frame(1.0f / 60);
    const std::string on = " returned on " + std::to_string(due);
    EXPECT_EQ(events, (std::vector<std::string>{"a" + on, "note", "b" + on}));
    EXPECT_FALSE(timerB.isNeed);
}

TEST(ReturnTimer, AHiddenTimerStopsAndGoesOnFromItsCountWhenShownAgainAndADestroyedOneNeverReturns) {
    events.clear();
    engine::World world{engine::WorldSettings{}};
    const float dt = 1.0f / 60;
    TestTimer& hidden = MakeTimer(world, "hidden", 1.0f, Arming::ShowThenArm);
    TestTimer& destroyed = MakeTimer(world, "destroyed", 0.4f, Arming::ShowThenArm);
    float sum = 0;
    for (int i = 0; i < 20; ++i) world.Frame(dt), sum += dt;
    hidden.gameObject().SetActive(false);
    EXPECT_EQ(hidden.timer, sum) << "the count so far, kept while hidden";
    EXPECT_TRUE(hidden.isNeed);
    world.Destroy(&destroyed.gameObject());
    // A timer armed after the destruction takes over whatever the destroyed one left.
    TestTimer& later = MakeTimer(world, "later", 0.25f, Arming::ShowThenArm);
    for (int i = 0; i < 90; ++i) world.Frame(dt);
    EXPECT_EQ(events, (std::vector<std::string>{"later returned on " +
                                                std::to_string(20 + DueFrame(0.25f, dt, 1, 100))}))
        << "nothing of the hidden or the destroyed one";
    EXPECT_EQ(later.timer, 0.0f);

    events.clear();
    hidden.gameObject().SetActive(true);
    const uint64_t shownOn = world.time().frameCount;
    int framesMore = 0;
    while (sum < 1.0f) sum += dt, ++framesMore;
    for (int i = 0; i < 100 && events.empty(); ++i) world.Frame(dt);
    EXPECT_EQ(events, (std::vector<std::string>{"hidden returned on " + std::to_string(shownOn + framesMore)}));
}

TEST(ReturnTimer, ArmedTimersCostTheFrameNoCallUntilTheyAreDue) {
    events.clear();
    engine::World world{engine::WorldSettings{}};
    constexpr int kTimers = 300;
    for (int i = 0; i < kTimers; ++i) MakeTimer(world, "t", 0.5f, i % 2 ? Arming::ShowThenArm : Arming::ArmThenShow);
    for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);  // the empty step and late hooks, called once
    const uint64_t before = world.hookCalls();
    for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60);
    EXPECT_EQ(world.hookCalls() - before, 0u) << "ten frames of " << kTimers << " armed timers";
    const uint64_t due = DueFrame(0.5f, 1.0f / 60, 1, 100);
    while (world.time().frameCount + 1 < due) world.Frame(1.0f / 60);
    const uint64_t beforeDue = world.hookCalls();
    world.Frame(1.0f / 60);
    EXPECT_EQ(world.hookCalls() - beforeDue, static_cast<uint64_t>(kTimers)) << "one call each, to go back";
    EXPECT_EQ(events.size(), static_cast<size_t>(kTimers));
}

}  // namespace
