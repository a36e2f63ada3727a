#pragma once
// A triangle mesh made ready for ray casts: its triangles in a Bvh, in the mesh's own frame.
// MeshCollider's city geometry is cast against this rather than through Bullet, whose mesh
// query walks the whole length of the ray. Both faces of a triangle are hit (generated city
// geometry need not agree on winding); the normal returned faces the ray.
#include "platform/physics/Bvh.h"

namespace zk {

class TriangleBvh {
public:
    // Triangles are index triples into `vertices`; triples that reach outside it are dropped and
    // counted in dropped().
    void build(const std::vector<Vec3>& vertices, const std::vector<int>& triangles);
    // The nearest hit closer than tMax: its distance along the (unit) direction and its normal.
    bool raycast(const Vec3& origin, const Vec3& direction, float tMax, float& t, Vec3& normal) const;

    const Aabb& bounds() const { return bounds_; }
    std::size_t triangleCount() const { return tris_.size(); }
    std::size_t dropped() const { return dropped_; }

private:
    struct Tri {
        Vec3 a, e1, e2; // first corner and the two edges from it
    };
    Bvh bvh_;
    std::vector<Tri> tris_;
    Aabb bounds_ = Aabb::empty();
    std::size_t dropped_ = 0;
};

} // namespace zk
