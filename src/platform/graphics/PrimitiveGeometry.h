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

// The curved primitives (sphere, capsule, cylinder, cone) come in levels of detail: level 0 has
// 12 sides around its axis, level 1 has 8 and level 2 has 6, for what is small on screen. The
// flat ones (box, plane) are the same at every level.
constexpr int kDetailLevels = 3;
bool isCurved(PrimitiveMesh mesh);
// How far a curved primitive's mesh of `detail` strays inside its surface at most, as a share of
// its radius.
float detailDeviation(int detail);
MeshData buildPrimitive(PrimitiveMesh mesh, int detail = 0);

} // namespace zk
