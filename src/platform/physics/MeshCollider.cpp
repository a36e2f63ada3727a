#include "platform/physics/MeshCollider.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(MeshCollider, "MeshCollider")

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    t.base<Collider>();
    t.field("vertices", &MeshCollider::vertices);
    t.field("triangles", &MeshCollider::triangles);
}

void MeshCollider::setMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    ++revision_;
}

} // namespace zk
