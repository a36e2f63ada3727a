#pragma once
// A navigation mesh: the walkable surface of a scene as convex polygons in square tiles, built
// from triangle geometry or loaded from a cache file, and the queries agents and behaviours ask
// of it. Move-only; an empty NavMesh (default, or a failed build) answers every query with "no".
// Queries share one search state: use a mesh from one thread at a time.
#include "platform/core/Math.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zk {

enum class NavPathStatus {
    Invalid,  // no path: an end is off the mesh
    Partial,  // the goal is unreachable; the path ends at the closest reachable point
    Complete,
};

struct NavRaycastHit {
    Vec3 position{0, 0, 0}; // where the ray left the walkable surface, or its end
    Vec3 normal{0, 0, 0};   // of the wall it hit (horizontal), zero when it did not hit
    float distance = 0;     // along the ray, on the horizontal plane
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    // Builds in tiles, several at a time. Empty (with a warning) when nothing is walkable.
    static NavMesh build(const NavGeometry& geometry, const NavSettings& settings = {});
    // Loads the cached mesh of this geometry and these settings from `cacheDir`, or builds it and
    // writes the cache. A damaged or foreign cache file is reported and replaced. An empty
    // `cacheDir` only builds.
    static NavMesh loadOrBuild(const NavGeometry& geometry, const NavSettings& settings, const std::string& cacheDir);
    // The cache key: geometry, settings and data format together.
    static std::uint64_t cacheKey(const NavGeometry& geometry, const NavSettings& settings);
    static std::string cacheFileName(std::uint64_t key);

    // Written to a temporary file beside `path` and renamed over it, so that a crash never
    // leaves a half-written cache. False (with a warning) when it cannot be written.
    bool save(const std::string& path) const;
    // Empty, with a warning naming the file and the fault, unless the file is a whole, valid
    // cache for `expectedKey`.
    static NavMesh load(const std::string& path, std::uint64_t expectedKey);

    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    bool fromCache() const;
    std::uint64_t key() const;
    const NavSettings& settings() const;
    int tileCount() const;
    int polygonCount() const;

    // The closest point of the mesh within `halfExtents` (a box around `point`); false if none.
    bool nearestPoint(const Vec3& point, Vec3& out, const Vec3& halfExtents = Vec3(2, 4, 2)) const;
    // Corners of the shortest path along the mesh, `from` and the end included.
    NavPathStatus findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
    // Walks the surface from `from` toward `to`; true when a wall stops it first.
    bool raycast(const Vec3& from, const Vec3& to, NavRaycastHit& hit) const;

    struct Impl;
    // Engine side (the crowd); never null on a valid mesh.
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace zk
