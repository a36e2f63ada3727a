#pragma once
// An ordered list of points that a waypoint mover walks. The points are the world positions of
// the container's children, in child order; a container without children uses `points` instead,
// read in the container's own space so that a path template instantiated somewhere carries its
// shape along with it. Lives as long as its object; movers hold it by Ref and treat a destroyed
// container as no path at all.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class PathContainer final : public Component {
    ZK_TYPE(PathContainer)
    std::vector<Vec3> points; // local to this object; used only when it has no children

    static void describe(TypeBuilder<PathContainer>& t);

    int pointCount() const;
    // World position of point `index` (0 .. pointCount() - 1).
    Vec3 point(int index) const;
    // All points in world space; `out` is cleared first.
    void worldPoints(std::vector<Vec3>& out) const;
};

} // namespace zk
