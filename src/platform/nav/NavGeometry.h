#pragma once
// Triangle soup a navigation mesh is built from: the static world (floors, walls, buildings).
// Winding does not matter; a triangle is walkable when it is flat enough either way up.
// Triangles whose indices are out of range or whose corners are not finite are skipped.
#include "platform/core/Math.h"

#include <vector>

namespace zk {

struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> triangles; // three vertex indices a triangle
    // Closed volumes, each the cube from -1 to 1 moved by its matrix. Their triangles are only
    // their skin: without these the floor under a building, walled in by it, would be a floor of
    // the mesh, an island no one can walk to that paths snap onto.
    std::vector<Mat4> solids;

    // A solid box; `halfExtents` along the box's own axes.
    void addBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation = Quat(1, 0, 0, 0));
    // A flat rectangle, `halfSize.x` along its X and `halfSize.y` along its Z.
    void addPlane(const Vec3& center, const Vec2& halfSize, const Quat& rotation = Quat(1, 0, 0, 0));
    // Another mesh, its vertices moved by `toWorld`.
    void addMesh(const std::vector<Vec3>& meshVertices, const std::vector<int>& meshTriangles,
                 const Mat4& toWorld = Mat4(1.0f));

    bool empty() const { return triangles.size() < 3; }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    void clear();
};

} // namespace zk
