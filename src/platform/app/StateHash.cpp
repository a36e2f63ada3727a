#include "platform/app/StateHash.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace zk {
namespace {

template <class U> U loadLittleEndian(const char* p) {
    U v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) {
        if constexpr (sizeof v == 8) v = __builtin_bswap64(v);
        if constexpr (sizeof v == 4) v = __builtin_bswap32(v);
        if constexpr (sizeof v == 2) v = __builtin_bswap16(v);
    }
    return v;
}

// Folds in a 64-bit word at a time (a multiply, a rotate and another multiply, so that each bit
// of a word soon reaches every bit of the state) and avalanches the end value. Integer
// arithmetic only, on bytes read little-endian: the same on every build and machine.
class Mixer {
public:
    void word(std::uint64_t w) {
        h_ ^= w * 0x9e3779b97f4a7c15ull;
        h_ = std::rotl(h_, 29) * 0xbf58476d1ce4e5b9ull;
    }
    // The length, then the bytes eight at a time, the last word padded with zeros.
    void text(const std::string& s) {
        std::size_t n = s.size();
        word(n);
        const char* p = s.data();
        for (; n >= 8; n -= 8, p += 8) word(loadLittleEndian<std::uint64_t>(p));
        if (n == 0) return;
        std::uint64_t w = 0;
        int shift = 0;
        if (n & 4) w = loadLittleEndian<std::uint32_t>(p), p += 4, shift = 32;
        if (n & 2) w |= std::uint64_t{loadLittleEndian<std::uint16_t>(p)} << shift, p += 2, shift += 16;
        if (n & 1) w |= std::uint64_t{static_cast<unsigned char>(*p)} << shift;
        word(w);
    }
    std::uint64_t state() const { return h_; }
    // The state avalanched: each bit of it moves about half the bits of the value.
    std::uint64_t value() const {
        std::uint64_t h = h_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return h;
    }

private:
    std::uint64_t h_ = 0x6a09e667f3bcc908ull;
};

// `v` in steps of 1/steps (a power of two), rounded half away from zero, in 32 bits; NaN and
// anything past 2^30 steps come out as one value. The product and the rounding add are exact
// in double, so every machine gets the same integer, and -0 and 0 are one.
std::uint64_t quantised(float v, double steps) {
    const double q = static_cast<double>(v) * steps;
    if (!(std::fabs(q) < 1073741824.0)) return 0x80000000u;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(q + std::copysign(0.5, q)));
}

std::uint64_t pair(std::uint64_t low, std::uint64_t high) { return low | high << 32; }

// One object's own part. It is mixed apart from the running hash, so that work on an object
// need not wait for the object before it. The local pose is the state itself (world poses
// follow from it and the hierarchy), and reading it leaves alone the transforms that nobody
// has looked at since they moved.
std::uint64_t objectPart(const Transform& t) {
    const GameObject& o = t.gameObject();
    Mixer h;
    h.text(o.name());
    h.word((o.activeSelf() ? 1u : 0u) | (o.activeInHierarchy() ? 2u : 0u) | std::uint64_t{t.children().size()} << 2);
    const Vec3 p = t.localPosition();
    const Vec3 s = t.localScale();
    Quat q = t.localRotation();
    if (q.w < 0) q = -q;
    h.word(pair(quantised(p.x, 1024), quantised(p.y, 1024)));
    h.word(pair(quantised(p.z, 1024), quantised(q.w, 8192)));
    h.word(pair(quantised(q.x, 8192), quantised(q.y, 8192)));
    h.word(pair(quantised(q.z, 8192), quantised(s.x, 1024)));
    h.word(pair(quantised(s.y, 1024), quantised(s.z, 1024)));
    return h.state();
}

// Objects lie about the heap, and a second of play pushes them out of the caches. The tree is
// laid out first, in hierarchy order, each transform asked for as soon as its parent names it
// and each object as soon as its transform is read, so that many are on their way at once; then
// the objects are mixed in that order.
void hashObjects(Mixer& h, const std::vector<GameObject*>& roots, std::size_t objects) {
    std::vector<const Transform*> order;
    order.reserve(objects);
    std::vector<const Transform*> stack;
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.push_back(&(*r)->transform());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        __builtin_prefetch(&t->gameObject());
        order.push_back(t);
        const std::vector<Transform*>& children = t->children();
        for (auto c = children.rbegin(); c != children.rend(); ++c) {
            __builtin_prefetch(*c);
            stack.push_back(*c);
        }
    }
    for (const Transform* t : order) h.word(objectPart(*t));
}

} // namespace

std::uint64_t StateHash::of(World& world) {
    Mixer h;
    h.word(static_cast<std::uint64_t>(Time::frameCount()));
    hashObjects(h, world.roots(), world.objectCount());
    for (const auto& [key, value] : Prefs::all()) {
        h.text(key);
        h.word(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    }
    return h.value();
}

std::string StateHash::hex(std::uint64_t hash) { return fmt::format("{:016x}", hash); }

bool StateHash::afterFrame(Now& now) {
    const auto second = static_cast<std::uint64_t>(std::floor(Time::unscaledTime()));
    if (second <= seconds()) return false;
    const std::uint64_t h = now.value();
    while (seconds() < second) add(h);
    return true;
}

void StateHash::add(std::uint64_t hash) {
    recent_.push(hash);
    // splitmix64's finaliser over the digest so far and the new hash: order matters.
    std::uint64_t z = digest_ + 0x9E3779B97F4A7C15ull + hash;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    digest_ = z ^ (z >> 31);
}

} // namespace zk
