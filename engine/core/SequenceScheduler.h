#pragma once
// Runs the timed sequences of a World: starts them (at once, up to their first wait),
// resumes the due ones in the sequence phase, and stops those of hidden or destroyed
// components. A sequence whose own step hides its component finishes that step and is
// stopped at its next wait.
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Component;

class SequenceScheduler {
public:
    SequenceScheduler() { running_.reserve(64); }
    ~SequenceScheduler();

    void Start(Component& owner, Sequence sequence);
    void StopAllOf(const Component& owner);
    // The sequence phase of a frame.
    void ResumeDue(double gameTime, double realTime);
    size_t count() const;

private:
    struct Entry {
        Sequence::Handle handle;
        Component* owner = nullptr;
        bool stopRequested = false;
        bool resuming = false;
    };
    // Resumes one entry; returns false when it has ended (finished or stopped).
    bool Resume(Entry& e);
    static bool Due(const SequencePromise& p, double gameTime, double realTime);

    std::vector<Entry> running_;
    bool inResume_ = false;
    std::vector<Entry> started_;  // started during the sequence phase, merged after it
    std::vector<Entry*> starting_;  // entries running their first step inside Start() (nested)
};

}  // namespace engine
