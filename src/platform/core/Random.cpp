/*
 * Keeps one 64-bit state for the process, steps it on each draw and scales the result to the
 * wanted range.
 */
#include "platform/core/Random.h"

namespace zk {
namespace {
std::uint64_t stateValue = 0x9E3779B97F4A7C15ull;
} // namespace

// Seed 0 restores the initial state, so it replays the unseeded stream.
void Random::seed(std::uint64_t s) { stateValue = s ^ 0x9E3779B97F4A7C15ull; }

std::uint64_t Random::next() {
    // splitmix64: tiny, fast, and every seed (zero included) gives a good stream
    std::uint64_t z = (stateValue += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits first, since the span of two ints can overflow an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(next() % span));
}

// The top 24 bits, 0 to 16777215, all fit a float exactly.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

} // namespace zk
