/*
 * Turns the path's points into a table of curve samples with the arc length at each, then moves
 * the object by distance along that table, so its speed stays even however the points are spaced.
 * build() fills the table and resets the walk; update() closes the gap to the first sample,
 * advances the distance by the loop mode and asks pointAt() for the position. Changing loop after
 * build() changes how the distance advances, but not whether the sampled curve is closed.
 */
#include "platform/kits/paths/SplinePathMover.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/kits/paths/PathContainer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace zk {

namespace {
constexpr int kSamplesPerSegment = 16;
constexpr float kOnCurve = 1e-3f;

// Gives p1 at t = 0 and p2 at t = 1. p0 and p3 only shape the tangents, (p2 - p0) / 2 and (p3 -
// p1) / 2, so neighbouring segments join without a kink.
Vec3 catmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}
} // namespace

ZK_DEFINE_TYPE(SplinePathMover, "SplinePathMover")

void SplinePathMover::describe(TypeBuilder<SplinePathMover>& t) {
    t.field("pathContainer", &SplinePathMover::pathContainer);
    t.field("speed", &SplinePathMover::speed);
    t.field("loop", &SplinePathMover::loop);
    t.field("orient", &SplinePathMover::orient);
}

void SplinePathMover::setPathContainer(PathContainer* path) {
    pathContainer = path;
    build();
}

void SplinePathMover::start() {
    if (!built_) build();
}

void SplinePathMover::build() {
    built_ = true;
    samples_.clear();
    lengths_.clear();
    distance_ = 0;
    direction_ = 1;
    finished_ = false;
    joining_ = false;
    PathContainer* path = pathContainer.get();
    if (!path) return;
    std::vector<Vec3> pts;
    path->worldPoints(pts);
    if (pts.empty()) return;

    const int n = static_cast<int>(pts.size());
    const bool closed = pathLoopFromName(loop).value_or(PathLoop::Loop) == PathLoop::Loop && n > 1;
    // Supplies neighbours beyond the ends: with 4 points, index -1 gives point 3 on a closed path
    // and point 0 on an open one. The extra + n is needed because % keeps a negative sign.
    auto at = [&](int i) {
        if (closed) return pts[static_cast<std::size_t>(((i % n) + n) % n)];
        return pts[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    samples_.push_back(pts.front());
    // A closed path has one more segment, from the last point to the first: 4 points give 1 + 4 *
    // 16 = 65 samples, against 49 when open.
    const int segments = closed ? n : n - 1;
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= kSamplesPerSegment; ++k)
            samples_.push_back(catmullRom(at(s - 1), at(s), at(s + 1), at(s + 2),
                                          static_cast<float>(k) / kSamplesPerSegment));
    lengths_.reserve(samples_.size());
    float total = 0;
    lengths_.push_back(0);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        total += glm::distance(samples_[i - 1], samples_[i]);
        lengths_.push_back(total);
    }
    joining_ = glm::distance(transform().position(), samples_.front()) > kOnCurve;
}

Vec3 SplinePathMover::pointAt(float d) const {
    if (samples_.empty()) return transform().position();
    if (d <= 0 || samples_.size() == 1) return samples_.front();
    if (d >= lengths_.back()) return samples_.back();
    // Here d lies strictly between 0 and the total, so i is at least 1 and i - 1 exists. With
    // lengths 0, 2, 5 and d = 3, i is 2 and t is 1/3.
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
    const auto i = static_cast<std::size_t>(it - lengths_.begin());
    const float span = lengths_[i] - lengths_[i - 1];
    const float t = span > 0 ? (d - lengths_[i - 1]) / span : 0.0f;
    return lerp(samples_[i - 1], samples_[i], t);
}

void SplinePathMover::update() {
    if (!built_) build();
    if (samples_.empty() || finished_) return;
    Transform& self = transform();
    float step = speed * Time::deltaTime();
    if (step <= 0) return;

    const Vec3 from = self.position();
    if (joining_) {
        const Vec3 to = samples_.front() - from;
        const float gap = glm::length(to);
        if (gap > step) {
            self.setPosition(from + to * (step / gap));
            if (orient) self.setRotation(lookRotation(to / gap));
            return;
        }
        joining_ = false;
        // The rest of the step is spent on the curve in this same frame, so the object does not
        // hesitate at the join.
        step -= gap;
    }

    const float total = length();
    // A single point, or points all in one place. A zero total would make fmod return NaN and keep
    // the PingPong loop bouncing forever.
    if (total <= 0) {
        self.setPosition(samples_.front());
        finished_ = pathLoopFromName(loop).value_or(PathLoop::Loop) == PathLoop::Once;
        return;
    }
    switch (pathLoopFromName(loop).value_or(PathLoop::Loop)) {
    case PathLoop::Loop:
        distance_ = std::fmod(distance_ + step, total);
        break;
    case PathLoop::PingPong: {
        float d = distance_ + static_cast<float>(direction_) * step;
        // Several bounces in one long frame are possible on a short path.
        while (d > total || d < 0) {
            // Mirrors the overshoot at the end: with total 10, a d of 12 becomes 8, heading back.
            if (d > total) d = 2 * total - d;
            else d = -d;
            direction_ = -direction_;
        }
        distance_ = d;
        break;
    }
    case PathLoop::Once:
        distance_ = std::min(distance_ + step, total);
        finished_ = distance_ >= total;
        break;
    }
    const Vec3 to = pointAt(distance_);
    self.setPosition(to);
    if (orient) {
        const Vec3 heading = to - from;
        if (glm::length(heading) > 1e-6f) self.setRotation(lookRotation(glm::normalize(heading)));
    }
}

} // namespace zk
