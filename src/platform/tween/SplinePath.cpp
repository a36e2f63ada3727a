#include "platform/tween/SplinePath.h"

#include <algorithm>

namespace zk {
namespace {
// Enough that the chord sum is within a fraction of a percent of the true length on the bends a
// designer draws, and the speed along the curve looks even.
constexpr std::size_t kSamples = 24;
} // namespace

void SplinePath::clear() {
    points_.clear();
    arc_.clear();
}

void SplinePath::build(std::span<const Vec3> points) {
    clear();
    for (const Vec3& p : points)
        if (points_.empty() || p != points_.back()) points_.push_back(p);
    if (points_.size() < 2) return;

    const std::size_t segments = points_.size() - 1;
    arc_.reserve(segments * kSamples + 1);
    arc_.push_back(0.0f);
    Vec3 prev = points_.front();
    for (std::size_t s = 0; s < segments; ++s) {
        for (std::size_t k = 1; k <= kSamples; ++k) {
            const Vec3 p = evaluate(s, static_cast<float>(k) / kSamples);
            arc_.push_back(arc_.back() + glm::length(p - prev));
            prev = p;
        }
    }
}

Vec3 SplinePath::evaluate(std::size_t s, float u) const {
    const Vec3& p1 = points_[s];
    const Vec3& p2 = points_[s + 1];
    // Past the ends the curve carries straight on, so it leaves the first point heading for the
    // second instead of curling.
    const Vec3 p0 = s > 0 ? points_[s - 1] : p1 + (p1 - p2);
    const Vec3 p3 = s + 2 < points_.size() ? points_[s + 2] : p2 + (p2 - p1);
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

Vec3 SplinePath::at(float distance) const {
    if (points_.empty()) return Vec3(0.0f);
    if (arc_.empty() || !(distance > 0)) return points_.front();
    if (distance >= arc_.back()) return points_.back();
    // First sample at or beyond the distance; the one before it is strictly short of it.
    const auto it = std::lower_bound(arc_.begin() + 1, arc_.end(), distance);
    const std::size_t k = static_cast<std::size_t>(it - arc_.begin());
    const float a = arc_[k - 1], b = arc_[k];
    const float within = b > a ? (distance - a) / (b - a) : 0.0f;
    const float param = (static_cast<float>(k - 1) + within) / kSamples; // in segments
    const std::size_t s = std::min(static_cast<std::size_t>(param), points_.size() - 2);
    return evaluate(s, param - static_cast<float>(s));
}

} // namespace zk
