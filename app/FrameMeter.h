#pragma once
// The run's own measure of itself, for the report's "performance": how long each frame's work
// took (the built-in player's look at the screen and World::Frame; not the wait for the next
// frame nor the window's swap), which frames were the slowest and what they did, how long the
// transitions between mini levels took, and, when counting is on, which frames of steady play
// allocated. Everything is kept in stores sized once, so measuring a frame never allocates.
#include <chrono>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "app/DurationHistogram.h"
#include "app/TopList.h"
#include "engine/core/Handle.h"
#include "engine/diagnostics/AllocationCounter.h"

namespace engine {
class World;
}

namespace app {

enum class FrameKind {
    First,       // the run's first frame (the loading screen starts)
    Transition,  // a mini level was torn down and the next one built
    Other,
};
const char* FrameKindName(FrameKind kind);

class FrameMeter {
public:
    // Allocations are measured only after this many frames (the loading screen, the main
    // scene's start and the first fight's pools growing), and never in a transition frame or
    // the frame after it: building a mini level makes its objects, and their first frame makes
    // what they keep. Those frames have their times in the report all the same.
    static constexpr long kWarmUpFrames = 600;
    // How many of the slowest frames, and of the frames that allocated most, the report lists.
    static constexpr size_t kListed = 10;

    explicit FrameMeter(bool countAllocations);

    // Around one frame's work: Begin before the built-in player looks, End after World::Frame,
    // with the number of frames played so far (this one included).
    void BeginFrame(long frame);
    void EndFrame(engine::World& world, long frame);

    // The frame that EndFrame measured last.
    FrameKind lastKind() const { return lastKind_; }

    nlohmann::ordered_json Report() const;

private:
    struct TimedFrame {
        long frame = 0;
        double ms = 0;
        FrameKind kind = FrameKind::Other;
    };
    struct AllocatingFrame {
        long frame = 0;
        uint64_t allocations = 0;
        uint64_t library = 0;
        int levelNum = 0, miniLevel = 0;
    };
    static double MsOf(const TimedFrame& f) { return f.ms; }
    static uint64_t CountOf(const AllocatingFrame& f) { return f.allocations; }

    FrameKind KindOf(long frame);
    bool MeasuresAllocations(long frame, FrameKind kind) const;

    bool countAllocations_;
    int traceBudget_ = 0;
    int traceLeftAtBegin_ = 0;
    long traceFromFrame_ = 0;
    std::chrono::steady_clock::time_point began_;
    engine::AllocationMark allocationsBefore_;

    engine::Handle levelModel_;  // the mini level seen at the end of the last frame
    bool levelSeen_ = false;     // one has been built: the next one is a transition
    FrameKind lastKind_ = FrameKind::Other;

    DurationHistogram frameTimes_;
    DurationHistogram transitionTimes_;
    TopList<TimedFrame, kListed, &FrameMeter::MsOf> slowest_;

    long measuredFrames_ = 0;
    long allocatingFrames_ = 0;
    // The same for the measured frames of play itself (the fight running, not a screen between
    // levels, a lift ride or the pause panel).
    long playFrames_ = 0;
    long allocatingPlayFrames_ = 0;
    uint64_t mostInAPlayFrame_ = 0;
    TopList<AllocatingFrame, kListed, &FrameMeter::CountOf> mostAllocations_;
};

}  // namespace app
