/*
 * Answers ray queries on collider shapes by pairing a tree of world boxes with an exact test per
 * shape. The tree narrows a ray to runs of shapes; each run is filtered by layer, trigger and
 * liveness, then tested, and the nearest distance so far shortens the search. Shapes gathered in
 * pending() become searchable with build(), and pose changes need refit() before the next query.
 * Directions must be unit length, which the sphere test, shared by the capsule's ends, relies on.
 */
#include "platform/physics/RayIndex.h"

namespace zk {
namespace {

// Entry of a ray into a sphere; a ray starting inside does not hit it.
bool raySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float tMax, float& t) {
    const Vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float k = glm::dot(oc, oc) - r * r;
    if (k < 0) return false;
    const float disc = b * b - k;
    if (disc < 0) return false;
    // The smaller root is the entry. From z = -3 along +Z at a unit sphere on the origin, b = -3,
    // k = 8 and disc = 1, so hit = 3 - 1 = 2.
    const float hit = -b - std::sqrt(disc);
    if (hit < 0 || hit > tMax) return false;
    t = hit;
    return true;
}

bool rayBox(const Vec3& o, const Vec3& d, const Vec3& half, float tMax, float& t, Vec3& n) {
    const Vec3 inv = Bvh::safeInverse(d);
    float enter = -3.0e38f, exit = 3.0e38f;
    int axis = 0;
    for (int i = 0; i < 3; ++i) {
        float t1 = (-half[i] - o[i]) * inv[i], t2 = (half[i] - o[i]) * inv[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        exit = std::min(exit, t2);
    }
    // A negative enter covers both an origin inside the box and a box behind the ray.
    if (enter > exit || enter < 0 || enter > tMax) return false;
    t = enter;
    n = Vec3(0);
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

// Capsule along local Y from -h to +h with radius r.
bool rayCapsule(const Vec3& o, const Vec3& d, float r, float h, float tMax, float& t, Vec3& n) {
    const float closestY = std::clamp(o.y, -h, h);
    const Vec3 fromAxis = o - Vec3(0, closestY, 0);
    if (glm::dot(fromAxis, fromAxis) < r * r) return false; // starts inside
    bool hit = false;
    float best = tMax;
    // The straight part: an infinite cylinder cut to |y| <= h.
    const float a = d.x * d.x + d.z * d.z;
    // A ray along the axis never crosses the side and would divide by zero here; only the end
    // spheres can stop it.
    if (a > 1e-12f) {
        const float b = o.x * d.x + o.z * d.z;
        const float c = o.x * o.x + o.z * o.z - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float tc = (-b - std::sqrt(disc)) / a;
            const float y = o.y + tc * d.y;
            if (tc >= 0 && tc <= best && y >= -h && y <= h) {
                best = tc;
                n = glm::normalize(Vec3(o.x + tc * d.x, 0, o.z + tc * d.z));
                hit = true;
            }
        }
    }
    // Whole spheres will do for the ends: entering by an inner half means the ray entered the
    // capsule elsewhere at a smaller t.
    for (const float cy : {-h, h}) {
        float ts;
        if (raySphere(o, d, Vec3(0, cy, 0), r, best, ts)) {
            best = ts;
            n = (o + d * ts - Vec3(0, cy, 0)) / r;
            hit = true;
        }
    }
    if (hit) t = best;
    return hit;
}

// Capsule axis to local Y: swap coordinates (a permutation, so lengths and t are kept).
Vec3 toCapsuleY(const Vec3& v, int axis) {
    if (axis == 0) return {v.y, v.x, v.z};
    if (axis == 2) return {v.x, v.z, v.y};
    return v;
}

} // namespace

Aabb RayShape::bounds() const {
    Vec3 half;
    switch (kind) {
    case Kind::Sphere: return {position - Vec3(extents.x), position + Vec3(extents.x)};
    case Kind::Capsule: {
        Vec3 axisDir(0);
        axisDir[axis] = 1;
        const Vec3 a = glm::abs(rotation * axisDir) * extents.y;
        return {position - a - Vec3(extents.x), position + a + Vec3(extents.x)};
    }
    case Kind::Box: half = extents; break;
    case Kind::Mesh: {
        // A missing or empty mesh gets a point box, so no size is derived from Aabb::empty().
        if (!mesh || mesh->triangleCount() == 0) return {position, position};
        const Aabb& m = mesh->bounds();
        const Vec3 c = m.center();
        half = (m.hi - m.lo) * 0.5f;
        const glm::mat3 r = glm::mat3_cast(rotation);
        const glm::mat3 ar(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
        const Vec3 wc = position + rotation * c, wh = ar * half;
        return {wc - wh, wc + wh};
    }
    }
    const glm::mat3 r = glm::mat3_cast(rotation);
    // Absolute matrix entries give the half size of the world box around the turned shape: half
    // (2, 1, 1) turned 90 degrees about Y becomes (1, 1, 2).
    const glm::mat3 ar(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
    const Vec3 wh = ar * half;
    return {position - wh, position + wh};
}

bool RayShape::raycast(const Vec3& origin, const Vec3& direction, float tMax, float& t, Vec3& normal) const {
    if (kind == Kind::Sphere) {
        if (!raySphere(origin, direction, position, extents.x, tMax, t)) return false;
        normal = (origin + direction * t - position) / extents.x;
        return true;
    }
    const Quat inv = glm::conjugate(rotation);
    // Only rotation and translation are undone, so t is the same distance in both frames. The
    // conjugate is the inverse only for a unit quaternion.
    const Vec3 o = inv * (origin - position), d = inv * direction;
    Vec3 n;
    switch (kind) {
    case Kind::Box:
        if (!rayBox(o, d, extents, tMax, t, n)) return false;
        break;
    case Kind::Capsule:
        if (!rayCapsule(toCapsuleY(o, axis), toCapsuleY(d, axis), extents.x, extents.y, tMax, t, n)) return false;
        n = toCapsuleY(n, axis);
        break;
    case Kind::Mesh:
        if (!mesh || !mesh->raycast(o, d, tMax, t, n)) return false;
        break;
    case Kind::Sphere: return false;
    }
    normal = rotation * n;
    return true;
}

void RayIndex::clear() {
    bvh_.clear();
    shapes_.clear();
    pending_.clear();
    dead_ = 0;
}

void RayIndex::build(Bvh::Split split) {
    boxes_.clear();
    boxes_.reserve(pending_.size());
    for (const RayShape& s : pending_) boxes_.push_back(s.bounds());
    bvh_.build(boxes_, 2, split);
    shapes_.resize(pending_.size());
    // The tree hands out runs in its own order, so shapes_ must follow it: order {2, 0, 1} puts
    // pending shape 2 first. Shape pointers kept from earlier hits do not survive this.
    for (std::size_t i = 0; i < pending_.size(); ++i) shapes_[i] = pending_[bvh_.order()[i]];
    pending_.clear();
    dead_ = 0;
}

void RayIndex::refit() {
    boxes_.resize(shapes_.size());
    // Boxes go in by index order here, not the pending order build() used.
    for (std::size_t i = 0; i < shapes_.size(); ++i) boxes_[i] = shapes_[i].bounds();
    bvh_.refit(boxes_);
}

bool RayIndex::raycast(const Vec3& origin, const Vec3& direction, std::uint32_t layerMask, bool hitTriggers,
                       RayIndexHit& hit) const {
    bool found = false;
    bvh_.raycast(origin, direction, hit.distance, [&](std::uint32_t first, std::uint32_t count, float limit) {
        for (std::uint32_t i = first; i < first + count; ++i) {
            const RayShape& s = shapes_[i];
            if (!accepts(s, layerMask, hitTriggers)) continue;
            float t;
            Vec3 n;
            if (s.raycast(origin, direction, limit, t, n)) {
                // Later shapes in the run must beat this hit, and the returned limit passes it on
                // to the tree.
                limit = t;
                hit = {t, n, &s};
                found = true;
            }
        }
        return limit;
    });
    return found;
}

} // namespace zk
