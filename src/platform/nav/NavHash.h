#pragma once
// A fast 64-bit hash for cache keys and checksums: not cryptographic, only well spread, and
// the same on every run (files written by one run are checked by the next).
#include <cstddef>
#include <cstdint>

namespace zk {

class NavHash {
public:
    static std::uint64_t bytes(const void* data, std::size_t size, std::uint64_t seed = 0);
    // Folds `value` into `h`.
    static std::uint64_t combine(std::uint64_t h, std::uint64_t value);
};

} // namespace zk
