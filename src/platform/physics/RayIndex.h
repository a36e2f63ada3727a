#pragma once
// The physics world's ray index: collider shapes in world space in a Bvh, with exact ray tests
// per shape. PhysicsWorld keeps two, one over fixed geometry and one over everything that moves
// (refitted lazily after a step, when a query needs it). A ray that starts inside a convex shape does not hit that shape, so a character can cast
// from its own centre; meshes are hit on both faces.
#include "platform/physics/Bvh.h"
#include "platform/physics/TriangleBvh.h"

namespace zk {

class Collider;

struct RayShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    std::uint8_t axis = 1; // capsule axis: 0 X, 1 Y, 2 Z
    bool trigger = false;
    bool live = true; // false once killed
    std::uint32_t layerBit = 1;
    Vec3 position{0, 0, 0}; // world pose of the shape's centre (the mesh's origin)
    Quat rotation{1, 0, 0, 0};
    // Box: half extents. Sphere: x is the radius. Capsule: x the radius, y half the length of
    // the straight part.
    Vec3 extents{0.5f, 0.5f, 0.5f};
    const TriangleBvh* mesh = nullptr;
    Collider* collider = nullptr;

    Aabb bounds() const;
    // Exact test: the nearest entry within tMax, with the outward normal there.
    bool raycast(const Vec3& origin, const Vec3& direction, float tMax, float& t, Vec3& normal) const;
};

struct RayIndexHit {
    float distance = 0;
    Vec3 normal{0, 1, 0};
    const RayShape* shape = nullptr;
};

class RayIndex {
public:
    // Shapes for the next build; build() takes them over, in an order of its own.
    std::vector<RayShape>& pending() { return pending_; }
    void build(Bvh::Split split = Bvh::Split::SurfaceArea);
    void clear();
    std::size_t size() const { return shapes_.size(); }
    std::size_t dead() const { return dead_; }

    // The built shapes, in index order; change their poses and refit(), or kill() one, which
    // queries skip from then on.
    std::vector<RayShape>& shapes() { return shapes_; }
    void refit();
    void kill(std::size_t i) {
        if (shapes_[i].live) ++dead_;
        shapes_[i].live = false;
    }

    // The closest hit nearer than hit.distance (set it to the maximum distance first); true if
    // this index improved on it.
    bool raycast(const Vec3& origin, const Vec3& direction, std::uint32_t layerMask, bool hitTriggers,
                 RayIndexHit& hit) const;
    // Every shape the ray enters within maxDistance, each once, in no particular order.
    template <class F>
    void raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                    bool hitTriggers, F&& onHit) const;

private:
    bool accepts(const RayShape& s, std::uint32_t mask, bool triggers) const {
        return s.live && (s.layerBit & mask) && (triggers || !s.trigger);
    }
    Bvh bvh_;
    std::vector<RayShape> shapes_;
    std::vector<RayShape> pending_;
    std::vector<Aabb> boxes_;
    std::size_t dead_ = 0;
};

template <class F>
void RayIndex::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                          bool hitTriggers, F&& onHit) const {
    bvh_.raycast(origin, direction, maxDistance, [&](std::uint32_t first, std::uint32_t count, float limit) {
        for (std::uint32_t i = first; i < first + count; ++i) {
            const RayShape& s = shapes_[i];
            if (!accepts(s, layerMask, hitTriggers)) continue;
            float t;
            Vec3 n;
            if (s.raycast(origin, direction, limit, t, n)) onHit(RayIndexHit{t, n, &s});
        }
        return limit;
    });
}

} // namespace zk
