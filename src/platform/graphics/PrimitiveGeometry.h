#pragma once
// Triangle meshes of the primitives, in unit size around the origin: box 1×1×1, sphere and
// capsule of diameter 1 (capsule 2 tall), cylinder and cone of diameter 1 and height 2 (cone's
// tip up), plane 1×1 in XZ facing +Y. Same sizes as the colliders of the same names.
#include "platform/core/Math.h"
#include "platform/graphics/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace zk {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

MeshData buildPrimitive(PrimitiveMesh mesh);

} // namespace zk
