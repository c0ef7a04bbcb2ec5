#pragma once
// The N entries with the largest key seen so far, largest first, in a fixed array: keeping
// them costs a few comparisons and never allocates. Of equal keys the earlier stays first.
#include <array>
#include <cstddef>

namespace app {

template <typename Entry, size_t N, auto Key>
class TopList {
public:
    void Offer(const Entry& entry) {
        if (size_ == N && !(Key(entry) > Key(entries_[N - 1]))) return;
        size_t at = size_ < N ? size_++ : N - 1;
        for (; at > 0 && Key(entry) > Key(entries_[at - 1]); --at) entries_[at] = entries_[at - 1];
        entries_[at] = entry;
    }
    size_t size() const { return size_; }
    const Entry* begin() const { return entries_.data(); }
    const Entry* end() const { return entries_.data() + size_; }

private:
    std::array<Entry, N> entries_{};
    size_t size_ = 0;
};

}  // namespace app
