/*
 * Keeps enabled meshes in the shared render list and turns the mesh name, a plain string field,
 * into a primitive whenever primitive() is called.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/core/TypeBuilder.h"
#include "platform/graphics/RenderList.h"

namespace zk {

ZK_DEFINE_TYPE(MeshRenderer, "MeshRenderer")

void MeshRenderer::onEnable() { RenderList<MeshRenderer>::add(this); }
void MeshRenderer::onDisable() { RenderList<MeshRenderer>::remove(this); }

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("material", &MeshRenderer::material);
    t.field("color", &MeshRenderer::color);
    t.field("castShadows", &MeshRenderer::castShadows);
}

// Matches exactly, including case. On an unknown name it returns false and leaves out untouched,
// which primitive() relies on for its default.
bool primitiveFromName(std::string_view name, PrimitiveMesh& out) {
    struct Entry {
        const char* name;
        PrimitiveMesh mesh;
    };
    static const Entry entries[] = {{"box", PrimitiveMesh::Box},           {"sphere", PrimitiveMesh::Sphere},
                                    {"cylinder", PrimitiveMesh::Cylinder}, {"capsule", PrimitiveMesh::Capsule},
                                    {"cone", PrimitiveMesh::Cone},         {"plane", PrimitiveMesh::Plane}};
    for (const Entry& e : entries)
        if (name == e.name) {
            out = e.mesh;
            return true;
        }
    return false;
}

PrimitiveMesh MeshRenderer::primitive() const {
    // Stays Box when the name is unknown, so "Sphere" with a capital gives a box. Nothing is
    // cached, so a changed mesh name counts from the next call.
    PrimitiveMesh m = PrimitiveMesh::Box;
    primitiveFromName(mesh, m);
    return m;
}

} // namespace zk
