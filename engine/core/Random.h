#pragma once
// The game's one seedable random source. Integer ranges exclude the upper bound; real ranges
// include both bounds. The generator and the mapping are our own, so a seed gives the same
// run on every platform.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // [min, max); returns min when max <= min.
    int Range(int min, int max);
    // [min, max], both bounds reachable.
    float Range(float min, float max);
    // [0, 1], both bounds reachable.
    float Value() { return Range(0.0f, 1.0f); }

    uint64_t NextBits();

    // The mapping of 24 random bits onto [0, 1]: 0 gives 0 and 2^24 - 1 gives exactly 1.
    static float UnitFromBits(uint32_t bits24) { return static_cast<float>(bits24) / static_cast<float>((1u << 24) - 1); }

private:
    uint64_t state_[4];
};

}  // namespace engine
