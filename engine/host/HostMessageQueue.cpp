#include "engine/host/HostMessageQueue.h"

#include <algorithm>

namespace engine {

void HostMessageQueue::Post(Message message, int delayFrames) {
    std::lock_guard guard(lock_);
    entries_.push_back({std::move(message), deliveries_ + 1 + std::max(0, delayFrames)});
}

void HostMessageQueue::Deliver() {
    {
        std::lock_guard guard(lock_);
        ++deliveries_;
        // Take out what is due, keeping the rest in order.
        auto keep = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->dueAt <= deliveries_)
                due_.push_back(std::move(*it));
            else
                *keep++ = std::move(*it);
        }
        entries_.erase(keep, entries_.end());
    }
    // Run outside the lock: a message may post another (it waits for the next frame).
    for (Entry& entry : due_)
        if (entry.message) entry.message();
    due_.clear();
}

size_t HostMessageQueue::pending() const {
    std::lock_guard guard(lock_);
    return entries_.size();
}

void HostMessageQueue::Clear() {
    std::lock_guard guard(lock_);
    entries_.clear();
}

}  // namespace engine
