#pragma once
// The game's random numbers: one process-wide generator, seeded by --seed, so that a headless
// run with the same seed, frame time and input plays the same game.
#include <cstdint>

namespace zk {

class Random {
public:
    static void seed(std::uint64_t s);
    // An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // A float in [min, max], both ends included.
    static float range(float min, float max);
    // A float in [0, 1].
    static float value();
    static std::uint64_t next();
};

} // namespace zk
