// The pieces the run's performance report is made of: quantiles from the fixed bins, the list of
// the largest, and the allocation counter that says how many allocations a frame made.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/DurationHistogram.h"
#include "app/TopList.h"
#include "engine/diagnostics/AllocationCounter.h"

namespace {

struct QuantileCase {
    const char* what;
    std::vector<double> ms;
    // The expected values. The quantiles are compared to within one bin, the maximum exactly.
    double median, p99, max;
};

// Both ends are included: 1 to 100 gives a hundred values.
std::vector<double> Steps(int from, int to) {
    std::vector<double> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

TEST(DurationHistogram, QuantilesAreTheNearestRankWithinABinAndNeverPassTheLongest) {
    constexpr double kBin = app::DurationHistogram::kBinMs;
    // With round brackets this is 99 copies of 0.5. The 40 makes a hundred values, of which the
    // 99th in order is still 0.5.
    std::vector<double> ninetyNineFastOneSlow(99, 0.5);
    ninetyNineFastOneSlow.push_back(40);
    // In order, 250 is the 99th of a hundred values and 900 the 100th.
    std::vector<double> pastTheBins(98, 1.0);
    pastTheBins.push_back(250);
    pastTheBins.push_back(900);
    // The rank is the quantile times the count, rounded up. Of the five shuffled values the median
    // is number 3 (2.5 rounded up), which is 50, and the 99th percentile number 5 (4.95 rounded
    // up), which is 100.
    const QuantileCase cases[] = {
        {"nothing recorded", {}, 0, 0, 0},
        {"one frame", {3.2}, 3.2, 3.2, 3.2},
        {"1 to 100 ms", Steps(1, 100), 50, 99, 100},
        {"the same 100 ms, shuffled", {100, 1, 51, 50, 2}, 50, 100, 100},
        {"one slow frame in a hundred is not the 99th percentile", ninetyNineFastOneSlow, 0.5, 0.5, 40},
        // Past the bins only the longest is known: the 99th-ranked 250 ms reads as the 900 ms.
        {"frames past the last bin", pastTheBins, 1.0, 900, 900},
    };
    for (const QuantileCase& c : cases) {
        app::DurationHistogram h;
        for (double ms : c.ms) h.Add(ms);
        EXPECT_EQ(h.count(), c.ms.size()) << c.what;
        EXPECT_NEAR(h.Quantile(0.5), c.median, kBin) << c.what;
        EXPECT_NEAR(h.Quantile(0.99), c.p99, kBin) << c.what;
        EXPECT_EQ(h.max(), c.max) << c.what;
        // The tolerance above could hide quantiles in the wrong order, so the order is checked
        // without one.
        EXPECT_LE(h.Quantile(0.5), h.Quantile(0.99)) << c.what;
        EXPECT_LE(h.Quantile(0.99), h.max()) << c.what;
    }
}

struct Scored {
    int id = 0;
    double score = 0;
};
double ScoreOf(const Scored& s) { return s.score; }

TEST(TopList, KeepsTheLargestLargestFirstAndOfEqualOnesTheEarlier) {
    app::TopList<Scored, 3, &ScoreOf> top;
    EXPECT_EQ(top.size(), 0u);
    // After three offers the list is full with scores 9, 5, 1. The second 9 goes behind the first
    // and pushes out the 1, the 7 pushes out the 5, and the 2 finds no place.
    for (const Scored& s : {Scored{1, 5}, Scored{2, 9}, Scored{3, 1}, Scored{4, 9}, Scored{5, 7}, Scored{6, 2}})
        top.Offer(s);
    std::vector<int> ids;
    for (const Scored& s : top) ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 5}));
}

TEST(AllocationCounter, CountsOperatorNewOnlyWhileCountingIsOn) {
    // The switch is shared by the whole program, so its state is kept here and put back at the
    // end.
    const bool was = engine::AllocationCounter::counting();
    for (const bool on : {false, true}) {
        engine::AllocationCounter::SetCounting(on);
        const engine::AllocationMark before = engine::AllocationCounter::Mark();
        auto one = std::make_unique<int>(1);
        auto many = std::make_unique<int[]>(64);
        // The mark is taken before the checks below, so whatever the test library allocates is not
        // counted. The two make_unique calls are the two allocations expected.
        const engine::AllocationMark made = engine::AllocationCounter::Mark() - before;
        EXPECT_EQ(made.heap, on ? 2u : 0u) << (on ? "counting" : "not counting");
        EXPECT_EQ(made.library, 0u);
    }
    engine::AllocationCounter::SetCounting(was);
}

}  // namespace
