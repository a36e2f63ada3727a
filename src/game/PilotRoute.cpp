#include "game/PilotRoute.h"

#include "platform/nav/NavMesh.h"

#include <cmath>

namespace zk {
namespace {

// The goal may wander this far before the way is planned again.
constexpr float kGoalDrift = 2.0f;
// A walker this far from the leg it is on has been pushed off the way.
constexpr float kStray = 4.0f;

float distanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-6f ? glm::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - t * ab);
}

} // namespace

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void PilotRoute::clear() {
    corners_.clear();
    next_ = 0;
    planned_ = false;
}

void PilotRoute::plan(const NavMesh* mesh, const Vec3& from, const Vec3& goal, float now) {
    goal_ = goal;
    plannedAt_ = now;
    planned_ = true;
    next_ = 0;
    if (!mesh || mesh->findPath(from, goal, corners_) == NavPathStatus::Invalid || corners_.empty()) {
        corners_.assign({from, goal});
    } else if (flatDistance(corners_.back(), goal) > 0.5f) {
        // A goal off the mesh (a trigger on a kerb, a car parked on a pavement): the last bit is
        // walked straight.
        corners_.push_back(goal);
    }
    // The first corner is where the walker stands.
    if (corners_.size() > 1) next_ = 1;
}

void PilotRoute::update(const NavMesh* mesh, const Vec3& from, const Vec3& goal, float now) {
    bool again = !planned_ || flatDistance(goal, goal_) > kGoalDrift || now - plannedAt_ >= kReplanEvery;
    if (!again && next_ > 0 && next_ < corners_.size())
        again = distanceToSegment(from, corners_[next_ - 1], corners_[next_]) > kStray;
    if (again) plan(mesh, from, goal, now);
}

Vec3 PilotRoute::aim(const Vec3& from, float reach) {
    if (corners_.empty()) return goal_;
    while (next_ + 1 < corners_.size() && flatDistance(from, corners_[next_]) < reach) ++next_;
    return corners_[next_];
}

Vec3 PilotRoute::beyondAim() const {
    if (corners_.empty()) return goal_;
    return corners_[std::min(next_ + 1, corners_.size() - 1)];
}

float PilotRoute::remaining(const Vec3& from) const {
    if (corners_.empty()) return flatDistance(from, goal_);
    float d = flatDistance(from, corners_[next_]);
    for (std::size_t i = next_ + 1; i < corners_.size(); ++i) d += flatDistance(corners_[i - 1], corners_[i]);
    return d;
}

} // namespace zk
