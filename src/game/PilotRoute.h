#pragma once
// The autopilot's way to a goal along the navigation mesh, and the point on it to head for now.
// It plans again when the goal has moved, when the walker has strayed from the way, and every
// little while anyway (others walk about and block it); between plans it only moves on from
// corner to corner. Without a mesh, or with an end off it, the way is the straight line.
#include "platform/core/Math.h"

#include <vector>

namespace zk {

class NavMesh;

class PilotRoute {
public:
    // `now` in seconds of any steady clock.
    void update(const NavMesh* mesh, const Vec3& from, const Vec3& goal, float now);
    // The corner to steer for: the first one farther than `reach` from `from` (the goal at the
    // end of the way).
    Vec3 aim(const Vec3& from, float reach);
    // Along the way from `from`, on the ground plane.
    float remaining(const Vec3& from) const;
    // The corner after the one aimed at, or the goal: how sharp the next turn is.
    Vec3 beyondAim() const;
    void clear();

    // How often a way is planned again at the latest, in seconds.
    static constexpr float kReplanEvery = 1.0f;

private:
    void plan(const NavMesh* mesh, const Vec3& from, const Vec3& goal, float now);

    std::vector<Vec3> corners_;
    std::size_t next_ = 0;
    Vec3 goal_{0, 0, 0};
    float plannedAt_ = 0;
    bool planned_ = false;
};

// Distance on the ground plane.
float flatDistance(const Vec3& a, const Vec3& b);

} // namespace zk
