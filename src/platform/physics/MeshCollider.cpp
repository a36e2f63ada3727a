/*
 * Publishes the mesh arrays as fields and replaces them in setMesh, which moves the revision on
 * before calling changed(), so that new data of the same size still counts as different.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(MeshCollider, "MeshCollider")

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    t.base<Collider>();
    t.field("vertices", &MeshCollider::vertices_);
    t.field("triangles", &MeshCollider::triangles_);
}

void MeshCollider::setMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
    vertices_ = std::move(newVertices);
    triangles_ = std::move(newTriangles);
    ++revision_;
    changed();
}

} // namespace zk
