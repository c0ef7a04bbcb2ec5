#pragma once
// Answers from the host (a video watched, a login done) reach the game as messages, never
// inside the call that asked: a host may answer from its own thread, or at once from inside
// the request. The world delivers them at one fixed point of its frame, on its own thread:
// after the first frames of new objects, before the physics steps (docs/ARCHITECTURE.md,
// "The frame"). Messages are delivered in the order they were posted; one posted while the
// queue is being delivered waits for the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class HostMessageQueue {
public:
    using Message = std::function<void()>;

    // Safe from any thread. `delayFrames` 0 delivers at the next delivery point; n waits n
    // frames more.
    void Post(Message message, int delayFrames = 0);
    // Runs the messages that are due; called by the world once a frame.
    void Deliver();
    // Messages posted and not yet delivered.
    size_t pending() const;
    // Forgets every message not yet delivered (the world is going away).
    void Clear();

private:
    struct Entry {
        Message message;
        long dueAt = 0;  // the delivery count at which it runs
    };
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    std::vector<Entry> due_;  // scratch of Deliver, kept for its capacity
    long deliveries_ = 0;     // delivery points passed
};

}  // namespace engine
