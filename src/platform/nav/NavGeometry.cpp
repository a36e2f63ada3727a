/*
 * Appends boxes, rectangles and meshes to one shared triangle soup, with vertices already in world
 * space. Each add call takes the current vertex count as its base and shifts its own indices by
 * it, so calls may come in any order. Only boxes also leave a matrix in the solids.
 */
#include "platform/nav/NavGeometry.h"

namespace zk {

void NavGeometry::addBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation) {
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: i = 5 (bits 0 and 2) is the corner +x, -y, +z.
        const Vec3 corner((i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                          (i & 4) ? halfExtents.z : -halfExtents.z);
        vertices.push_back(center + rotation * corner);
    }
    // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z.
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // Each face is cut along the diagonal from its first to its third corner: {0, 2, 6, 4} gives
    // 0, 2, 6 and 0, 6, 4.
    for (const auto& f : kFaces) {
        triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2]});
        triangles.insert(triangles.end(), {base + f[0], base + f[2], base + f[3]});
    }
    Mat4 solid = glm::mat4_cast(rotation);
    // Scaling the rotated axes makes the unit cube fit the box: with half extents (2, 1, 3) and no
    // rotation, (1, 1, 1) lands on center + (2, 1, 3).
    for (int axis = 0; axis < 3; ++axis) solid[axis] *= halfExtents[axis];
    solid[3] = Vec4(center, 1);
    solids.push_back(solid);
}

void NavGeometry::addPlane(const Vec3& center, const Vec2& halfSize, const Quat& rotation) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(center + rotation * Vec3(-halfSize.x, 0, -halfSize.y));
    vertices.push_back(center + rotation * Vec3(-halfSize.x, 0, halfSize.y));
    vertices.push_back(center + rotation * Vec3(halfSize.x, 0, halfSize.y));
    vertices.push_back(center + rotation * Vec3(halfSize.x, 0, -halfSize.y));
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void NavGeometry::addMesh(const std::vector<Vec3>& meshVertices, const std::vector<int>& meshTriangles,
                          const Mat4& toWorld) {
    const int base = static_cast<int>(vertices.size());
    vertices.reserve(vertices.size() + meshVertices.size());
    for (const Vec3& v : meshVertices) vertices.push_back(Vec3(toWorld * Vec4(v, 1)));
    // Drops an unfinished last triangle: 8 indices give 6.
    const std::size_t whole = meshTriangles.size() / 3 * 3;
    triangles.reserve(triangles.size() + whole);
    for (std::size_t i = 0; i < whole; ++i) {
        const int idx = meshTriangles[i];
        // Keep bad indices bad: the builder skips their triangles instead of pointing them elsewhere.
        triangles.push_back(idx >= 0 && idx < static_cast<int>(meshVertices.size()) ? base + idx : -1);
    }
}

void NavGeometry::clear() {
    vertices.clear();
    triangles.clear();
    solids.clear();
}

} // namespace zk
