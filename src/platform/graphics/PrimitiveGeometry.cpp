/*
 * Builds each primitive as an indexed triangle list with a normal per vertex. The flat shapes are
 * put together from quads. The curved ones start as a profile of rings, listed from bottom to top,
 * which lathe() sweeps around Y; the cylinder and cone then get flat caps appended to the same
 * mesh. The detail level picks the number of sides and of profile steps.
 */
#include "platform/graphics/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// Corners go around the face in order, and a, b, c fixes its winding. Indices start at the current
// vertex count, so quads can be appended to a mesh. Faces share no vertices, which keeps their
// normals flat: a box has 24 vertices and 36 indices.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {{a, n}, {b, n}, {c, n}, {d, n}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    // Each face wound so that it faces outward seen from outside (counter-clockwise in GL's
    // right-handed eye space after our Z mirror).
    quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

MeshData plane() {
    MeshData m;
    quad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

// A surface of revolution around Y from a profile of (radius, y, normal) rings.
struct Ring {
    float radius, y;
    Vec2 normal; // (outward, up)
};

// Rings must run upwards in y: the triangles are wound to face outward for that order and would
// face inward for the reverse.
MeshData lathe(const std::vector<Ring>& rings, int segments) {
    MeshData m;
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            // The last vertex of a ring repeats the position of the first, so s + 1 below needs no
            // wrap-around. With 12 segments a ring has 13 vertices.
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            m.vertices.push_back({{r.radius * sa, r.y, r.radius * ca},
                                  glm::normalize(Vec3(r.normal.x * sa, r.normal.y, r.normal.x * ca))});
        }
    // A ring of no size (a pole, a tip) is one point: each side of the band next to it is one
    // triangle, not two with one of them empty.
    const auto point = [&](std::size_t i) { return rings[i].radius < 1e-6f; };
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // a is on the lower ring and b straight above it on the next. With 12 segments, i = 1
            // and s = 2 give a = 15 and b = 28.
            const std::uint32_t a = i * stride + s, b = a + stride;
            if (point(i)) m.indices.insert(m.indices.end(), {a, b + 1, b});
            else if (point(i + 1)) m.indices.insert(m.indices.end(), {a, a + 1, b + 1});
            else m.indices.insert(m.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    return m;
}

// Adds its own rim vertices instead of reusing those of the side, so that the edge stays sharp:
// the cap's normals point along Y, the side's outward.
void cap(MeshData& m, float y, float radius, bool up, int segments) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 n(0, up ? 1.0f : -1.0f, 0);
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)}, n});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // Seen from above, the rim runs counter-clockwise, so the bottom cap swaps its last two
        // indices to face down.
        if (up)
            m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
        else
            m.indices.insert(m.indices.end(), {centre, centre + 2 + s, centre + 1 + s});
    }
}

std::vector<Ring> hemisphere(float radius, float centreY, bool top, int steps) {
    std::vector<Ring> rings;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // The bottom half runs from -90 to 0 degrees and the top from 0 to 90, both upwards as
        // lathe() needs. With 2 steps the bottom has rings at -90, -45 and 0.
        const float a = top ? t * kPi * 0.5f : (t - 1) * kPi * 0.5f;
        rings.push_back({radius * std::cos(a), centreY + radius * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    return rings;
}

constexpr int kSides[kDetailLevels] = {12, 8, 6};
constexpr int kSphereSteps[kDetailLevels] = {4, 3, 2};  // rings from the equator to a pole
constexpr int kCapsuleSteps[kDetailLevels] = {3, 2, 2}; // the ends' rings

} // namespace

bool isCurved(PrimitiveMesh mesh) { return mesh != PrimitiveMesh::Box && mesh != PrimitiveMesh::Plane; }

float detailDeviation(int detail) {
    // The sides' chords are the farthest in (the rings along the axis are closer together).
    return 1 - std::cos(kPi / static_cast<float>(kSides[std::clamp(detail, 0, kDetailLevels - 1)]));
}

MeshData buildPrimitive(PrimitiveMesh mesh, int detail) {
    detail = std::clamp(detail, 0, kDetailLevels - 1);
    const int seg = kSides[detail];
    switch (mesh) {
    case PrimitiveMesh::Box: return box();
    case PrimitiveMesh::Plane: return plane();
    case PrimitiveMesh::Sphere: {
        std::vector<Ring> rings = hemisphere(0.5f, 0, false, kSphereSteps[detail]);
        std::vector<Ring> top = hemisphere(0.5f, 0, true, kSphereSteps[detail]);
        // Both halves contain the equator, so the second copy is skipped; keeping it would add a
        // band of no height. Level 0 has 5 + 4 = 9 rings.
        rings.insert(rings.end(), top.begin() + 1, top.end());
        return lathe(rings, seg);
    }
    case PrimitiveMesh::Capsule: {
        std::vector<Ring> rings = hemisphere(0.5f, -0.5f, false, kCapsuleSteps[detail]);
        std::vector<Ring> top = hemisphere(0.5f, 0.5f, true, kCapsuleSteps[detail]);
        // Here both equators stay: they lie at y = -0.5 and y = 0.5, and the band between them is
        // the straight body.
        rings.insert(rings.end(), top.begin(), top.end());
        return lathe(rings, seg);
    }
    case PrimitiveMesh::Cylinder: {
        MeshData m = lathe({{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, seg);
        cap(m, 1, 0.5f, true, seg);
        cap(m, -1, 0.5f, false, seg);
        return m;
    }
    case PrimitiveMesh::Cone: {
        // Perpendicular to the slope, which goes in by 0.5 while rising 2: (-0.5, 2) · (2, 0.5) =
        // 0.
        const Vec2 n = glm::normalize(Vec2(2, 0.5f));
        MeshData m = lathe({{0.5f, -1, n}, {0.0f, 1, n}}, seg);
        cap(m, -1, 0.5f, false, seg);
        return m;
    }
    }
    return box();
}

} // namespace zk
