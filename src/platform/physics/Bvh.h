#pragma once
// A bounding volume hierarchy over boxes, walked front to back by rays. It is the part of ray
// casting that Bullet does per broadphase object: ours orders the walk by entry distance and
// stops as soon as the nearest box left is farther than the closest hit, so a ray that hits a
// wall ten units away never looks at the rest of the city. Built once over a fixed set of boxes
// (rebuild to change it); the walk allocates nothing and its depth is bounded.
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zk {

struct Aabb {
    Vec3 lo{0, 0, 0};
    Vec3 hi{0, 0, 0};
    void grow(const Vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    void grow(const Aabb& b) {
        lo = glm::min(lo, b.lo);
        hi = glm::max(hi, b.hi);
    }
    Vec3 center() const { return (lo + hi) * 0.5f; }
    bool overlaps(const Aabb& b) const {
        return lo.x <= b.hi.x && hi.x >= b.lo.x && lo.y <= b.hi.y && hi.y >= b.lo.y && lo.z <= b.hi.z && hi.z >= b.lo.z;
    }
    static Aabb empty() { return {Vec3(3.0e38f), Vec3(-3.0e38f)}; }
};

class Bvh {
public:
    struct Node {
        Vec3 lo;
        std::uint32_t first; // leaf: first item; inner: index of the left child (the right one follows)
        Vec3 hi;
        std::uint32_t count; // items in a leaf; 0 for an inner node
    };

    // Builds over `boxes`; afterwards order()[i] is the box that leaf slot i holds, so callers
    // store their items in that order. Surface-area splits make the best tree for geometry that
    // stays; median splits build several times faster, for things that move.
    enum class Split { SurfaceArea, Median };
    void build(const std::vector<Aabb>& boxes, std::uint32_t leafSize, Split split = Split::SurfaceArea);
    // New boxes for the same items (in leaf-slot order), keeping the tree's shape: for items that
    // moved a little. The tree gets looser as they drift; rebuild now and then.
    void refit(const std::vector<Aabb>& slotBoxes);
    void clear();
    bool empty() const { return nodes_.empty(); }
    const std::vector<std::uint32_t>& order() const { return order_; }

    // Calls leaf(first, count, tMax) for each leaf the ray may reach within tMax, nearest first;
    // leaf returns the new tMax (the closest hit so far, or tMax unchanged to visit everything).
    template <class Leaf> void raycast(const Vec3& origin, const Vec3& direction, float tMax, Leaf&& leaf) const;
    // Calls leaf(first, count) for each leaf whose box overlaps `box`.
    template <class Leaf> void overlap(const Aabb& box, Leaf&& leaf) const;

    // 1 / d with zeros turned into huge numbers of the same sign, so slab tests stay finite.
    static Vec3 safeInverse(const Vec3& d) {
        auto inv = [](float v) { return std::fabs(v) > 1e-20f ? 1.0f / v : (std::signbit(v) ? -1e30f : 1e30f); };
        return {inv(d.x), inv(d.y), inv(d.z)};
    }
    // Entry distance of the ray into the box, if it enters before tMax.
    static bool slab(const Vec3& lo, const Vec3& hi, const Vec3& o, const Vec3& inv, float tMax, float& tEnter) {
        const float x1 = (lo.x - o.x) * inv.x, x2 = (hi.x - o.x) * inv.x;
        const float y1 = (lo.y - o.y) * inv.y, y2 = (hi.y - o.y) * inv.y;
        const float z1 = (lo.z - o.z) * inv.z, z2 = (hi.z - o.z) * inv.z;
        const float t0 = std::max(std::max(std::min(x1, x2), std::min(y1, y2)), std::max(std::min(z1, z2), 0.0f));
        const float t1 = std::min(std::min(std::max(x1, x2), std::max(y1, y2)), std::min(std::max(z1, z2), tMax));
        tEnter = t0;
        return t0 <= t1;
    }

private:
    std::uint32_t buildRange(const std::vector<Aabb>& boxes, std::vector<Vec3>& centers, std::uint32_t node,
                             std::uint32_t begin, std::uint32_t end, std::uint32_t leafSize, int depth, bool sah);

    // Surface-area splits above this depth, median splits below: at most 40 + 32 levels for
    // 2^32 boxes, and a walk never holds more than one entry per level plus one.
    static constexpr int kMaxSahDepth = 40;
    static constexpr int kStackSize = 80;

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> order_;
};

template <class Leaf> void Bvh::raycast(const Vec3& origin, const Vec3& direction, float tMax, Leaf&& leaf) const {
    if (nodes_.empty()) return;
    const Vec3 inv = safeInverse(direction);
    struct Entry {
        std::uint32_t node;
        float t;
    };
    Entry stack[kStackSize];
    int top = 0;
    float t0;
    if (!slab(nodes_[0].lo, nodes_[0].hi, origin, inv, tMax, t0)) return;
    stack[top++] = {0, t0};
    while (top > 0) {
        const Entry e = stack[--top];
        if (e.t > tMax) continue;
        const Node& n = nodes_[e.node];
        if (n.count) {
            tMax = leaf(n.first, n.count, tMax);
            continue;
        }
        const Node& a = nodes_[n.first];
        const Node& b = nodes_[n.first + 1];
        float ta, tb;
        const bool ha = slab(a.lo, a.hi, origin, inv, tMax, ta);
        const bool hb = slab(b.lo, b.hi, origin, inv, tMax, tb);
        if (ha && hb) {
            // The nearer child goes on top, so it is walked first.
            if (ta <= tb) {
                stack[top++] = {n.first + 1, tb};
                stack[top++] = {n.first, ta};
            } else {
                stack[top++] = {n.first, ta};
                stack[top++] = {n.first + 1, tb};
            }
        } else if (ha) {
            stack[top++] = {n.first, ta};
        } else if (hb) {
            stack[top++] = {n.first + 1, tb};
        }
    }
}

template <class Leaf> void Bvh::overlap(const Aabb& box, Leaf&& leaf) const {
    if (nodes_.empty()) return;
    std::uint32_t stack[kStackSize];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        if (!box.overlaps({n.lo, n.hi})) continue;
        if (n.count) {
            leaf(n.first, n.count);
            continue;
        }
        stack[top++] = n.first;
        stack[top++] = n.first + 1;
    }
}

} // namespace zk
