/*
 * Drives coroutines along two paths: Start runs the first step at once, and ResumeDue runs later
 * steps when their frame or clock has come. A surviving entry goes from Start into running_, or
 * into started_ during the sequence phase, to be merged afterwards. StopAllOf and Resume destroy a
 * coroutine and empty its handle, so an empty handle marks a dead entry until it is swept out.
 */
#include "engine/core/SequenceScheduler.h"

#include <algorithm>

namespace engine {

SequenceScheduler::~SequenceScheduler() {
    for (auto& e : running_) e.handle.destroy();
    for (auto& e : started_) e.handle.destroy();
}

void SequenceScheduler::Start(Component& owner, Sequence sequence) {
    Entry e;
    e.handle = sequence.Release();
    e.owner = &owner;
    if (!e.handle) return;
    // Points at the local entry, so that StopAllOf can reach a sequence that is in neither list
    // yet.
    starting_.push_back(&e);  // a first step may start another sequence
    const bool alive = Resume(e);
    starting_.pop_back();
    if (!alive) return;
    (inResume_ ? started_ : running_).push_back(e);
}

void SequenceScheduler::StopAllOf(const Component& owner) {
    auto stop = [&](std::vector<Entry>& list) {
        for (auto& e : list) {
            if (e.owner != &owner || !e.handle) continue;
            if (e.resuming) {
                e.stopRequested = true;  // it is running this very moment: stop at its next wait
            } else {
                // A suspended coroutine can be destroyed on the spot, but the emptied entry stays
                // in place because ResumeDue may be walking the list by index.
                e.handle.destroy();
                e.handle = {};
            }
        }
    };
    stop(running_);
    stop(started_);
    for (Entry* e : starting_)
        if (e->owner == &owner) e->stopRequested = true;
    if (!inResume_) {
        std::erase_if(running_, [](const Entry& e) { return !e.handle; });
        std::erase_if(started_, [](const Entry& e) { return !e.handle; });
    }
}

bool SequenceScheduler::Due(const SequencePromise& p, double gameTime, double realTime) {
    switch (p.wait) {
        case WaitKind::None: return true;
        // WaitFrames(1) taken in frame 10 sets resumeFrame to 11, so it is due in the next frame's
        // phase.
        case WaitKind::Frames: return SequenceClock::frame >= p.resumeFrame;
        case WaitKind::GameSeconds: return gameTime >= p.resumeAt;
        case WaitKind::RealSeconds: return realTime >= p.resumeAt;
    }
    return true;
}

bool SequenceScheduler::Resume(Entry& e) {
    e.handle.promise().wait = WaitKind::None;
    e.resuming = true;
    e.handle.resume();
    e.resuming = false;
    if (e.handle.done() || e.stopRequested) {
        e.handle.destroy();
        e.handle = {};
        return false;
    }
    return true;
}

void SequenceScheduler::ResumeDue(double gameTime, double realTime) {
    inResume_ = true;
    // Index loop: entries started meanwhile go to started_, so running_ does not move.
    for (size_t i = 0; i < running_.size(); ++i) {
        Entry& e = running_[i];
        if (!e.handle) continue;
        if (Due(e.handle.promise(), gameTime, realTime)) Resume(e);
    }
    inResume_ = false;
    std::erase_if(running_, [](const Entry& e) { return !e.handle; });
    for (auto& e : started_)
        if (e.handle) running_.push_back(e);
    started_.clear();
}

size_t SequenceScheduler::count() const {
    size_t n = 0;
    for (auto& e : running_) n += e.handle ? 1 : 0;
    for (auto& e : started_) n += e.handle ? 1 : 0;
    return n;
}

}  // namespace engine
