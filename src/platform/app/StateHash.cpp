#include "platform/app/StateHash.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

#include <cmath>
#include <fmt/format.h>

namespace zk {
namespace {

// FNV-1a: small, stable across builds and machines, and enough to tell runs apart.
class Fnv {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    void integer(std::int64_t v) {
        // Little-endian whatever the machine, so hashes compare across them.
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(v) >> (8 * i));
        bytes(b, 8);
    }
    void text(const std::string& s) {
        integer(static_cast<std::int64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    // Millimetre-ish steps for lengths, finer for rotations; NaN and huge values hash as one.
    void quantised(float v, float steps) {
        const double q = std::round(static_cast<double>(v) * steps);
        integer(std::isfinite(q) && std::fabs(q) < 9e18 ? static_cast<std::int64_t>(q) : INT64_MIN);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

void hashTree(Fnv& h, Transform& t) {
    GameObject& o = t.gameObject();
    h.text(o.name());
    h.integer((o.activeSelf() ? 1 : 0) | (o.activeInHierarchy() ? 2 : 0));
    const Vec3 p = t.position();
    for (int i = 0; i < 3; ++i) h.quantised(p[i], 1024);
    Quat q = t.rotation();
    if (q.w < 0) q = -q;
    h.quantised(q.w, 8192);
    h.quantised(q.x, 8192);
    h.quantised(q.y, 8192);
    h.quantised(q.z, 8192);
    h.integer(t.childCount());
    for (Transform* c : t.children()) hashTree(h, *c);
}

} // namespace

std::uint64_t StateHash::of(World& world) {
    Fnv h;
    h.integer(Time::frameCount());
    for (GameObject* root : world.roots()) hashTree(h, root->transform());
    for (const auto& [key, value] : Prefs::all()) {
        h.text(key);
        h.integer(value);
    }
    return h.value();
}

std::string StateHash::hex(std::uint64_t hash) { return fmt::format("{:016x}", hash); }

bool StateHash::afterFrame(World& world) {
    const auto second = static_cast<std::size_t>(std::floor(Time::unscaledTime()));
    if (second <= perSecond_.size()) return false;
    const std::uint64_t h = of(world);
    while (perSecond_.size() < second) perSecond_.push_back(h);
    return true;
}

} // namespace zk
