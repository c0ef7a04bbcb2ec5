/*
 * SplitMix spreads one seed over the four state words, NextBits steps that state, and both Range
 * overloads map the high bits of one step onto their interval.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    // An all-zero state would yield zeros forever; the one-to-one mix of four different counters
    // leaves at most one word zero.
    for (auto& s : state_) s = SplitMix(x);
}

// xoshiro256**
uint64_t Random::NextBits() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, since INT_MIN to INT_MAX spans 4294967295, too much for int.
    // With a span of 10, the 32-bit draw 2^31 gives 5.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift of 32 random bits: unbiased enough for spans this game uses, no division.
    const uint64_t r = (NextBits() >> 32) * span >> 32;
    return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::Range(float min, float max) {
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    const float unit = UnitFromBits(static_cast<uint32_t>(NextBits() >> 40));
    // max is returned as it is, since rounding in the formula could miss it.
    return unit >= 1.0f ? max : min + (max - min) * unit;
}

}  // namespace engine
