#pragma once
// Durations in fixed bins of 10 microseconds up to 200 ms, so that a run of any length keeps its
// median and 99th percentile in a store sized once: recording a frame never allocates. The
// longest and shortest are kept exactly; a quantile is the middle of its bin, held within them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace app {

class DurationHistogram {
public:
    static constexpr double kBinMs = 0.01;
    static constexpr size_t kBins = 20000;  // 200 ms; longer ones share the last bin

    DurationHistogram() : bins_(kBins, 0) {}

    void Add(double ms) {
        const double clamped = std::max(ms, 0.0);
        const auto bin = std::min(static_cast<size_t>(clamped / kBinMs), kBins - 1);
        ++bins_[bin];
        min_ = count_ == 0 ? clamped : std::min(min_, clamped);
        max_ = count_ == 0 ? clamped : std::max(max_, clamped);
        ++count_;
    }

    uint64_t count() const { return count_; }
    double max() const { return max_; }

    // The nearest-rank quantile (0 < q <= 1): the smallest duration that at least q of all are
    // no longer than. 0 when nothing was recorded.
    double Quantile(double q) const {
        if (count_ == 0) return 0;
        const auto rank = std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(q * static_cast<double>(count_))));
        uint64_t seen = 0;
        for (size_t bin = 0; bin < kBins; ++bin) {
            seen += bins_[bin];
            if (seen < rank) continue;
            if (bin == kBins - 1) return max_;  // past the bins: only the longest is known
            return std::clamp((static_cast<double>(bin) + 0.5) * kBinMs, min_, max_);
        }
        return max_;
    }

private:
    std::vector<uint32_t> bins_;
    uint64_t count_ = 0;
    double min_ = 0, max_ = 0;
};

}  // namespace app
