/*
 * Answers where a path's points lie in the world. The source is chosen on each call: the children
 * as soon as there is one, otherwise the stored points, so gaining a first child switches the
 * whole path over.
 */
#include "platform/kits/paths/PathContainer.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(PathContainer, "PathContainer")

void PathContainer::describe(TypeBuilder<PathContainer>& t) { t.field("points", &PathContainer::points); }

int PathContainer::pointCount() const {
    const int children = transform().childCount();
    return children > 0 ? children : static_cast<int>(points.size());
}

Vec3 PathContainer::point(int index) const {
    const Transform& self = transform();
    if (self.childCount() > 0) return self.children().at(static_cast<std::size_t>(index))->position();
    // A stored point outside 0 .. size - 1 makes at() throw std::out_of_range; it is not clamped
    // or wrapped.
    return self.transformPoint(points.at(static_cast<std::size_t>(index)));
}

void PathContainer::worldPoints(std::vector<Vec3>& out) const {
    out.clear();
    const int n = pointCount();
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(point(i));
}

} // namespace zk
