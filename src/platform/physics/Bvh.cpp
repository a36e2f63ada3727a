/*
 * Builds a binary tree of bounding boxes as one flat node array plus a permutation of the item
 * indices. build() resets both and starts buildRange() at node 0; each call reorders its own slice
 * of order_, so a leaf covers a contiguous run of slots. refit() recomputes bounds alone and
 * relies on the tree and slot order of the last build.
 */
#include "platform/physics/Bvh.h"

#include <numeric>

namespace zk {

void Bvh::clear() {
    nodes_.clear();
    order_.clear();
}

void Bvh::build(const std::vector<Aabb>& boxes, std::uint32_t leafSize, Split split) {
    clear();
    if (boxes.empty()) return;
    const auto n = static_cast<std::uint32_t>(boxes.size());
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0u);
    std::vector<Vec3> centers(n);
    for (std::uint32_t i = 0; i < n; ++i) centers[i] = boxes[i].center();
    // Both sides of a split hold items, so n boxes need at most 2n - 1 nodes.
    nodes_.reserve(2 * static_cast<std::size_t>(n));
    nodes_.push_back({});
    // A leaf size of 0 counts as 1; otherwise a single item would be split again without end.
    buildRange(boxes, centers, 0, 0, n, std::max(leafSize, 1u), 0, split == Split::SurfaceArea);
}

void Bvh::refit(const std::vector<Aabb>& slotBoxes) {
    // Children always come after their parent: walking backwards sees them first.
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        Node& n = nodes_[i];
        Aabb b = Aabb::empty();
        if (n.count) {
            for (std::uint32_t k = n.first; k < n.first + n.count; ++k) b.grow(slotBoxes[k]);
        } else {
            b = {nodes_[n.first].lo, nodes_[n.first].hi};
            b.grow(Aabb{nodes_[n.first + 1].lo, nodes_[n.first + 1].hi});
        }
        n.lo = b.lo;
        n.hi = b.hi;
    }
}

namespace {
float area(const Aabb& b) {
    // An empty box has lo above hi; the clamp gives it zero area. Half the surface is enough, as
    // costs are only compared.
    const Vec3 d = glm::max(b.hi - b.lo, Vec3(0));
    return d.x * d.y + d.y * d.z + d.z * d.x;
}
} // namespace

std::uint32_t Bvh::buildRange(const std::vector<Aabb>& boxes, std::vector<Vec3>& centers, std::uint32_t node,
                              std::uint32_t begin, std::uint32_t end, std::uint32_t leafSize, int depth, bool sah) {
    Aabb bounds = Aabb::empty(), centerBounds = Aabb::empty();
    for (std::uint32_t i = begin; i < end; ++i) {
        bounds.grow(boxes[order_[i]]);
        centerBounds.grow(centers[order_[i]]);
    }
    nodes_[node].lo = bounds.lo;
    nodes_[node].hi = bounds.hi;
    const std::uint32_t count = end - begin;
    auto leaf = [&] {
        nodes_[node].first = begin;
        nodes_[node].count = count;
        return node;
    };
    if (count <= leafSize) return leaf();

    // Binned surface-area split: a city mixes street-long ground with small props, and a median
    // split would let the big pieces blow up every node above them.
    constexpr int kBins = 16;
    struct Bin {
        Aabb box = Aabb::empty();
        std::uint32_t n = 0;
    };
    float bestCost = 3.0e38f;
    // An axis still at -1 after the search selects the median split, also when all centers
    // coincide.
    int bestAxis = -1, bestSplit = 0;
    const Vec3 extent = centerBounds.hi - centerBounds.lo;
    // Deep down, balanced median splits: they bound the depth, and with it the walk's stack.
    const bool median = !sah || depth >= kMaxSahDepth;
    for (int axis = 0; axis < (median ? 0 : 3); ++axis) {
        if (!(extent[axis] > 0)) continue;
        Bin bins[kBins];
        const float scale = kBins / extent[axis];
        for (std::uint32_t i = begin; i < end; ++i) {
            const std::uint32_t it = order_[i];
            // Centers from 0 to 8 give a scale of 2: 3.2 falls in bin 6, while 8 reaches 16 and is
            // clamped to 15.
            const int b = std::min(kBins - 1, static_cast<int>((centers[it][axis] - centerBounds.lo[axis]) * scale));
            bins[b].box.grow(boxes[it]);
            ++bins[b].n;
        }
        float rightArea[kBins];
        std::uint32_t rightCount[kBins];
        Aabb acc = Aabb::empty();
        std::uint32_t n = 0;
        // Entry b sums up bins b to 15, so the sweep below can price each split without rescanning
        // the right side.
        for (int b = kBins - 1; b > 0; --b) {
            acc.grow(bins[b].box);
            n += bins[b].n;
            rightArea[b] = n ? area(acc) : 0;
            rightCount[b] = n;
        }
        acc = Aabb::empty();
        n = 0;
        for (int b = 0; b < kBins - 1; ++b) {
            acc.grow(bins[b].box);
            n += bins[b].n;
            if (!n || !rightCount[b + 1]) continue;
            // Area times item count on each side: 2 items in area 3 against 4 in area 5 cost 26.
            const float cost = area(acc) * static_cast<float>(n) + rightArea[b + 1] * static_cast<float>(rightCount[b + 1]);
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestSplit = b;
            }
        }
    }
    std::uint32_t mid;
    if (bestAxis >= 0) {
        const float lo = centerBounds.lo[bestAxis], scale = kBins / extent[bestAxis];
        const auto at = std::partition(order_.begin() + begin, order_.begin() + end, [&](std::uint32_t it) {
            // The binning must match the counting pass exactly, or a side priced as filled could
            // come out empty.
            return std::min(kBins - 1, static_cast<int>((centers[it][bestAxis] - lo) * scale)) <= bestSplit;
        });
        mid = static_cast<std::uint32_t>(at - order_.begin());
    } else {
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
        // Splits by position, so equal centers still divide: 5 items from slot 10 give mid 12, two
        // left and three right.
        mid = begin + count / 2;
        std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                         [&](std::uint32_t a, std::uint32_t b) { return centers[a][axis] < centers[b][axis]; });
    }
    // Both children are appended before either subtree, which keeps them adjacent and behind their
    // parent, as refit() and the walks need.
    const auto left = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back({});
    nodes_.push_back({});
    nodes_[node].first = left;
    nodes_[node].count = 0;
    buildRange(boxes, centers, left, begin, mid, leafSize, depth + 1, sah);
    buildRange(boxes, centers, left + 1, mid, end, leafSize, depth + 1, sah);
    return node;
}

} // namespace zk
