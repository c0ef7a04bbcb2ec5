/*
 * Brackets each frame's work with a clock reading and, when counting is on, an allocation mark,
 * then sorts the differences into histograms, top lists and counters that become JSON at the end.
 * BeginFrame and EndFrame must alternate, once per frame and with the same rising number, because
 * a frame's kind is found by comparing the mini level seen now with the one remembered from the
 * frame before. That kind also decides whether this frame's and the next one's allocations count.
 */
#include "app/FrameMeter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/World.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"

namespace app {

namespace {
// Milliseconds to the microsecond: finer figures would only be noise.
double Rounded(double ms) { return std::round(ms * 1000.0) / 1000.0; }
}  // namespace

const char* FrameKindName(FrameKind kind) {
    switch (kind) {
        case FrameKind::First: return "first";
        case FrameKind::Transition: return "transition";
        case FrameKind::Other: return "other";
    }
    return "other";
}

// Without counting, the trace budget stays 0, which keeps every tracing branch below switched off.
// Text that is not a number in the variable reads as 0, so it sets no later start.
FrameMeter::FrameMeter(bool countAllocations) : countAllocations_(countAllocations) {
    if (!countAllocations_) return;
    engine::AllocationCounter::SetCounting(true);
    traceBudget_ = engine::AllocationCounter::TraceBudgetFromEnvironment();
    // A frame number from an earlier report's list: trace that frame's allocations, not the
    // first measured frames'.
    if (const char* from = std::getenv("STILLFIRE_TRACE_FROM_FRAME")) traceFromFrame_ = std::atol(from);
}

// The clock is read last here and first in EndFrame, so the meter's own bookkeeping stays out of
// the measured time.
void FrameMeter::BeginFrame(long frame) {
    if (countAllocations_) {
        if (traceBudget_ > 0) {
            // This frame's kind is not known yet; lastKind_ is still the previous frame's. So the
            // frame after a transition goes untraced, while a transition itself may be traced.
            engine::AllocationCounter::SetTracing(frame > kWarmUpFrames && frame >= traceFromFrame_ &&
                                                  lastKind_ != FrameKind::Transition);
            traceLeftAtBegin_ = engine::AllocationCounter::TraceBudgetLeft();
        }
        allocationsBefore_ = engine::AllocationCounter::Mark();
    }
    began_ = std::chrono::steady_clock::now();
}

// Updates the remembered level, so it must run exactly once per frame. Example: level A stands in
// frame 50, none in 51, B in 52: only 52 is a transition, since levelSeen_ stays true through the
// gap. The run's first mini level is not one.
FrameKind FrameMeter::KindOf(long frame) {
    const game::MapManager* map = game::MapManager::instance;
    const engine::GameObject* level = map ? map->levelModel.get() : nullptr;
    const engine::Handle handle = level ? level->handle() : engine::Handle{};
    // A mini level other than the one seen last, with one seen before it: the old one was torn
    // down (in this frame or an earlier one) and this one built in this frame.
    const bool built = level && !(handle == levelModel_);
    const bool transition = built && levelSeen_;
    levelModel_ = handle;
    levelSeen_ = levelSeen_ || level;
    // Tested after the state is updated, so a level already present in frame 1 is still
    // remembered.
    if (frame == 1) return FrameKind::First;
    return transition ? FrameKind::Transition : FrameKind::Other;
}

// With a transition at frame 700, 700 is excluded by its own kind, 701 by lastKind_, and 702 is
// measured again.
bool FrameMeter::MeasuresAllocations(long frame, FrameKind kind) const {
    return frame > kWarmUpFrames && kind == FrameKind::Other && lastKind_ != FrameKind::Transition;
}

void FrameMeter::EndFrame(engine::World& world, long frame) {
    const auto ended = std::chrono::steady_clock::now();
    if (traceBudget_ > 0) engine::AllocationCounter::SetTracing(false);
    // Taken before the lists and histograms are touched, so that nothing done below can count
    // against the frame.
    const engine::AllocationMark allocated =
        countAllocations_ ? engine::AllocationCounter::Mark() - allocationsBefore_ : engine::AllocationMark{};
    const double ms = std::chrono::duration<double, std::milli>(ended - began_).count();
    const FrameKind kind = KindOf(frame);

    frameTimes_.Add(ms);
    if (kind == FrameKind::Transition) transitionTimes_.Add(ms);
    slowest_.Offer({frame, ms, kind});

    if (countAllocations_ && MeasuresAllocations(frame, kind)) {
        ++measuredFrames_;
        const game::GameManager* gm = game::GameManager::instance;
        if (gm && gm->gameState == game::GameState::Start) {
            ++playFrames_;
            if (allocated.total() > 0) ++allocatingPlayFrames_;
            if (allocated.total() > mostInAPlayFrame_) mostInAPlayFrame_ = allocated.total();
        }
        if (allocated.total() > 0) {
            ++allocatingFrames_;
            AllocatingFrame entry{frame, allocated.total(), allocated.library, game::GameManager::levelNum, 0};
            // Without a store the entry keeps miniLevel 0.
            if (world.hasStore()) entry.miniLevel = game::GameData::GetInstance().MiniLevelNum();
            mostAllocations_.Offer(entry);
        }
    }
    // Whether a frame is a transition is known only at its end: the traced stacks above this
    // line belong to this frame, so a reader can set a transition's aside.
    if (traceBudget_ > 0 && engine::AllocationCounter::TraceBudgetLeft() != traceLeftAtBegin_) {
        // Reached only when the budget changed during this frame, so frames that traced nothing
        // print no line.
        const game::GameManager* gm = game::GameManager::instance;
        const bool inPlay = gm && gm->gameState == game::GameState::Start;
        std::fprintf(stderr, "end of frame %ld (%s%s)\n", frame, FrameKindName(kind), inPlay ? ", in play" : "");
    }
    // Must stay after MeasuresAllocations, which needs the previous frame's kind.
    lastKind_ = kind;
}

nlohmann::ordered_json FrameMeter::Report() const {
    nlohmann::ordered_json slowest = nlohmann::ordered_json::array();
    for (const TimedFrame& f : slowest_)
        slowest.push_back({{"frame", f.frame}, {"ms", Rounded(f.ms)}, {"kind", FrameKindName(f.kind)}});
    nlohmann::ordered_json performance;
    performance["frameMs"] = {{"median", Rounded(frameTimes_.Quantile(0.5))},
                              {"p99", Rounded(frameTimes_.Quantile(0.99))},
                              {"max", Rounded(frameTimes_.max())},
                              {"slowest", slowest}};
    // A run without transitions reports 0 for all three figures.
    performance["transitionMs"] = {{"count", transitionTimes_.count()},
                                   {"median", Rounded(transitionTimes_.Quantile(0.5))},
                                   {"max", Rounded(transitionTimes_.max())}};
    // Without counting, the "allocations" key is absent, so a reader can tell "not measured" from
    // "none".
    if (!countAllocations_) return performance;
    nlohmann::ordered_json most = nlohmann::ordered_json::array();
    for (const AllocatingFrame& f : mostAllocations_)
        most.push_back({{"frame", f.frame},
                        {"allocations", f.allocations},
                        {"physicsLibrary", f.library},
                        {"levelNum", f.levelNum},
                        {"miniLevel", f.miniLevel}});
    // The overall mostInOneFrame is read from the first listed entry, so it relies on the list
    // running from the largest down.
    performance["allocations"] = {{"warmUpFrames", kWarmUpFrames},
                                  {"frames", measuredFrames_},
                                  {"framesThatAllocated", allocatingFrames_},
                                  {"mostInOneFrame", most.empty() ? 0 : most[0]["allocations"].get<uint64_t>()},
                                  {"inPlay",
                                   {{"frames", playFrames_},
                                    {"framesThatAllocated", allocatingPlayFrames_},
                                    {"mostInOneFrame", mostInAPlayFrame_}}},
                                  {"most", most}};
    return performance;
}

}  // namespace app
