/*
 * Turns indexed triangles into a corner and two edges each, the form the ray test needs, and
 * searches them through a Bvh. build() replaces earlier contents and lines tris_ up with the
 * tree's order; raycast() lowers its limit with each nearer hit and works out the normal once, for
 * the winner.
 */
#include "platform/physics/TriangleBvh.h"

namespace zk {

void TriangleBvh::build(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
    tris_.clear();
    dropped_ = 0;
    bounds_ = Aabb::empty();
    std::vector<Tri> raw;
    std::vector<Aabb> boxes;
    raw.reserve(triangles.size() / 3);
    boxes.reserve(triangles.size() / 3);
    const auto n = static_cast<long long>(vertices.size());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const long long i0 = triangles[i], i1 = triangles[i + 1], i2 = triangles[i + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) {
            ++dropped_;
            continue;
        }
        const Vec3 a = vertices[static_cast<std::size_t>(i0)], b = vertices[static_cast<std::size_t>(i1)],
                   c = vertices[static_cast<std::size_t>(i2)];
        raw.push_back({a, b - a, c - a});
        Aabb box{a, a};
        box.grow(b);
        box.grow(c);
        boxes.push_back(box);
        bounds_.grow(box);
    }
    // One or two leftover indices count as a single drop: 7 valid indices give two triangles and
    // one dropped.
    if (triangles.size() % 3) ++dropped_;
    bvh_.build(boxes, 4);
    tris_.resize(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) tris_[i] = raw[bvh_.order()[i]];
}

bool TriangleBvh::raycast(const Vec3& o, const Vec3& d, float tMax, float& t, Vec3& normal) const {
    bool hit = false;
    std::uint32_t best = 0;
    bvh_.raycast(o, d, tMax, [&](std::uint32_t first, std::uint32_t count, float limit) {
        for (std::uint32_t i = first; i < first + count; ++i) {
            // Moller-Trumbore, both faces.
            const Tri& tri = tris_[i];
            const Vec3 p = glm::cross(d, tri.e2);
            const float det = glm::dot(tri.e1, p);
            // Near zero the ray runs along the triangle's plane or the triangle has next to no
            // area, and 1 / det would blow up.
            if (std::fabs(det) < 1e-12f) continue;
            const float inv = 1.0f / det;
            const Vec3 s = o - tri.a;
            const float u = glm::dot(s, p) * inv;
            if (u < 0 || u > 1) continue;
            const Vec3 q = glm::cross(s, tri.e1);
            const float v = glm::dot(d, q) * inv;
            if (v < 0 || u + v > 1) continue;
            const float dist = glm::dot(tri.e2, q) * inv;
            // Strictly nearer, so of equal hits the first one tested stays.
            if (dist < 0 || dist >= limit) continue;
            limit = dist;
            best = i;
            hit = true;
        }
        // Written even when nothing was hit, so t counts only if the call returns true.
        t = limit;
        return limit;
    });
    if (!hit) return false;
    Vec3 n = glm::cross(tris_[best].e1, tris_[best].e2);
    const float len = glm::length(n);
    n = len > 0 ? n / len : Vec3(0, 1, 0);
    normal = glm::dot(n, d) > 0 ? -n : n;
    return true;
}

} // namespace zk
