#pragma once
// Fixed triangle geometry in the object's local frame (scaled with it): the city. Triangles are
// index triples into `vertices`; triples that reach outside it are dropped with a warning. A mesh
// may stand alone or ride a kinematic Rigidbody; under a dynamic one it is left out of the
// physics world (with a warning), as triangle meshes cannot be simulated bodies.
//
// The mesh is read when the collider enables; call setMesh to change it afterwards.
#include "platform/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace zk {

class MeshCollider final : public Collider {
    ZK_TYPE(MeshCollider)
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    static void describe(TypeBuilder<MeshCollider>& t);

    void setMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles);
    // Moves on with each setMesh, so the physics world knows to rebuild.
    std::uint32_t revision() const { return revision_; }

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    std::uint32_t revision_ = 0;
};

} // namespace zk
