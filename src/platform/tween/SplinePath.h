#pragma once
// A smooth curve through a list of points (Catmull-Rom, continued straight past both ends),
// walked by distance along it so that a mover keeps a constant speed whatever the spacing of the
// points. build() measures the curve once; at() allocates nothing. A single point is a curve of
// length 0; consecutive duplicate points are dropped.
#include "platform/core/Math.h"

#include <span>
#include <vector>

namespace zk {

class SplinePath {
public:
    // Keeps the capacity of earlier builds.
    void build(std::span<const Vec3> points);
    void clear();

    bool empty() const { return points_.empty(); }
    float length() const { return arc_.empty() ? 0.0f : arc_.back(); }
    const std::vector<Vec3>& points() const { return points_; }

    // The point `distance` along the curve, clamped to the curve: exactly the first point at or
    // below 0 and exactly the last at or beyond length().
    Vec3 at(float distance) const;

private:
    Vec3 evaluate(std::size_t segment, float u) const;

    std::vector<Vec3> points_;
    std::vector<float> arc_; // length from the start at each sample, kSamples a segment, arc_[0] = 0
};

} // namespace zk
