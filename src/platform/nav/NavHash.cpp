/*
 * Hashes a buffer eight bytes at a time: mixWord folds each word into the running value and
 * finalMix spreads the result at the end. Words are read in the machine's own byte order.
 */
#include "platform/nav/NavHash.h"

#include <cstring>

namespace zk {
namespace {

constexpr std::uint64_t kMul1 = 0x87c37b91114253d5ull;
constexpr std::uint64_t kMul2 = 0x4cf5ad432745937full;

// r must lie between 1 and 63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

std::uint64_t finalMix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return k;
}

std::uint64_t mixWord(std::uint64_t h, std::uint64_t w) {
    w *= kMul1;
    w = rotl(w, 31);
    w *= kMul2;
    h ^= w;
    return rotl(h, 27) * 5 + 0x52dce729;
}

} // namespace

std::uint64_t NavHash::bytes(const void* data, std::size_t size, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    // The size goes in first, so a tail padded with zeros does not hash like the same bytes
    // followed by real zeros.
    std::uint64_t h = seed ^ (size * kMul2);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = mixWord(h, w);
    }
    if (i < size) {
        std::uint64_t w = 0;
        std::memcpy(&w, p + i, size - i);
        h = mixWord(h, w);
    }
    return finalMix(h);
}

std::uint64_t NavHash::combine(std::uint64_t h, std::uint64_t value) { return finalMix(mixWord(h, value)); }

} // namespace zk
