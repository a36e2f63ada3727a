#include "platform/physics/Bvh.h"

#include <numeric>

namespace zk {

void Bvh::clear() {
    nodes_.clear();
    order_.clear();
}

void Bvh::build(const std::vector<Aabb>& boxes, std::uint32_t leafSize) {
    clear();
    if (boxes.empty()) return;
    const auto n = static_cast<std::uint32_t>(boxes.size());
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0u);
    std::vector<Vec3> centers(n);
    for (std::uint32_t i = 0; i < n; ++i) centers[i] = boxes[i].center();
    nodes_.reserve(2 * static_cast<std::size_t>(n));
    nodes_.push_back({});
    buildRange(boxes, centers, 0, 0, n, std::max(leafSize, 1u));
}

std::uint32_t Bvh::buildRange(const std::vector<Aabb>& boxes, std::vector<Vec3>& centers, std::uint32_t node,
                              std::uint32_t begin, std::uint32_t end, std::uint32_t leafSize) {
    Aabb bounds = Aabb::empty(), centerBounds = Aabb::empty();
    for (std::uint32_t i = begin; i < end; ++i) {
        bounds.grow(boxes[order_[i]]);
        centerBounds.grow(centers[order_[i]]);
    }
    nodes_[node].lo = bounds.lo;
    nodes_[node].hi = bounds.hi;
    const std::uint32_t count = end - begin;
    if (count <= leafSize) {
        nodes_[node].first = begin;
        nodes_[node].count = count;
        return node;
    }
    // Median split on the widest spread of centres: balanced, so the walk's stack stays shallow.
    const Vec3 extent = centerBounds.hi - centerBounds.lo;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    const std::uint32_t mid = begin + count / 2;
    std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                     [&](std::uint32_t a, std::uint32_t b) { return centers[a][axis] < centers[b][axis]; });
    const auto left = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back({});
    nodes_.push_back({});
    nodes_[node].first = left;
    nodes_[node].count = 0;
    buildRange(boxes, centers, left, begin, mid, leafSize);
    buildRange(boxes, centers, left + 1, mid, end, leafSize);
    return node;
}

} // namespace zk
