/*
 * Compares the ray index with a plain loop over the same shapes, using random rays in three kinds
 * of scene. Each scene fills the pending list, builds the index once and then casts 500 rays both
 * ways. Whether there is a hit and how far away it is must agree; which shape was hit is not
 * compared, as some scenes hold shapes that coincide.
 */
#include "platform/physics/RayIndex.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace zk {
namespace {

// The index must give exactly the nearest hit that testing every shape would.
TEST(RayIndexTest, FindsWhatTestingEveryShapeFinds) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0, 1);
    auto v3 = [&](float lo, float hi) { return Vec3(lo + (hi - lo) * u(rng), lo + (hi - lo) * u(rng), lo + (hi - lo) * u(rng)); };
    TriangleBvh mesh;
    std::vector<Vec3> verts;
    std::vector<int> tris;
    for (int i = 0; i < 300; ++i) {
        const Vec3 c = v3(-5, 5);
        for (int k = 0; k < 3; ++k) verts.push_back(c + v3(-1, 1));
        tris.insert(tris.end(), {3 * i, 3 * i + 1, 3 * i + 2});
    }
    mesh.build(verts, tris);

    struct Scene {
        const char* what;
        std::function<RayShape(int)> make;
    };
    const Scene scenes[] = {
        {"mixed shapes scattered",
         [&](int i) {
             RayShape s;
             s.kind = static_cast<RayShape::Kind>(i % 4);
             s.position = v3(-50, 50);
             s.rotation = glm::normalize(Quat(u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f));
             s.extents = v3(0.2f, 4);
             s.axis = static_cast<std::uint8_t>(i % 3);
             s.mesh = &mesh;
             return s;
         }},
        {"nested boxes of growing size around one centre",
         [&](int i) {
             RayShape s;
             // All 400 boxes share one centre and grow by 1 % each, up to about 53 times the
             // first, so their positions give nothing to tell them apart by.
             s.extents = Vec3(std::pow(1.01f, static_cast<float>(i)));
             return s;
         }},
        {"slabs of doubling size along a line",
         [&](int i) {
             RayShape s;
             // Runs from 1 to 2^39 and starts over every 40 shapes, so each slab occurs ten times,
             // and most centres crowd at one end of a huge range.
             const float size = std::ldexp(1.0f, i % 40);
             s.position = Vec3(size, 0, 0);
             s.extents = Vec3(size * 0.25f, 1, 1);
             return s;
         }},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.what);
        RayIndex index;
        std::vector<RayShape> all;
        for (int i = 0; i < 400; ++i) all.push_back(scene.make(i));
        index.pending() = all;
        index.build();
        for (int r = 0; r < 500; ++r) {
            const Vec3 o = v3(-80, 80), d = glm::normalize(v3(-1, 1));
            // The same reach that the index gets below. Each hit shortens it, so a later shape
            // must be nearer to win.
            float best = 200;
            bool any = false;
            for (const RayShape& s : all) {
                float t;
                Vec3 n;
                if (s.raycast(o, d, best, t, n)) {
                    best = t;
                    any = true;
                }
            }
            RayIndexHit hit;
            // Goes in as the ray's reach and comes out as the distance of the nearest hit.
            hit.distance = 200;
            ASSERT_EQ(index.raycast(o, d, ~0u, false, hit), any) << "ray " << r;
            if (any) {
                EXPECT_FLOAT_EQ(hit.distance, best) << "ray " << r;
            }
        }
    }
}

} // namespace
} // namespace zk
