/*
 * Builds whole cities with CityBuilder and checks them through their object trees, block kinds and
 * ray casts. The City helper constructs a world with one builder, and the tests then walk
 * everything under it, either as a text digest to compare two cities or by object name to check
 * each building, lamp or tree. Together they pin down that a seed decides the layout, that
 * buildings are solid, and that roads stay open for other sizes too.
 */
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/kits/city/CityBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <functional>
#include <string>

namespace zk::test {
namespace {

struct City {
    World world;
    PhysicsWorld physics{world};
    CityBuilder* builder = nullptr;

    // The seed and the tuning are set between beginConstruction() and endConstruction(), so they
    // are in place for the build; the city is standing when the constructor returns.
    explicit City(int seed, const std::function<void(CityBuilder&)>& tune = {}) {
        Time::reset();
        world.beginConstruction();
        GameObject& o = world.createObject("City");
        builder = o.addComponent<CityBuilder>();
        builder->seed = seed;
        if (tune) tune(*builder);
        world.endConstruction();
    }

    // Every object under the city with its pose and look, in creation order.
    std::string digest() {
        std::string out;
        std::function<void(const Transform&)> walk = [&](const Transform& t) {
            const Vec3 p = t.position(), s = t.lossyScale();
            const auto* r = t.gameObject().getComponent<MeshRenderer>();
            // Numbers are rounded to three decimals so that cities can be compared as text. An
            // object with no renderer gets an empty material name.
            out += fmt::format("{} {:.3f} {:.3f} {:.3f} {:.3f} {:.3f} {:.3f} {}\n", t.gameObject().name(), p.x, p.y, p.z, s.x, s.y, s.z,
                               r ? r->material.name : "");
            for (const Transform* c : t.children()) walk(*c);
        };
        walk(builder->transform());
        return out;
    }

    // Calls f for each object of that name under the city, parents before their children.
    void each(const char* name, const std::function<void(GameObject&)>& f) {
        std::function<void(Transform&)> walk = [&](Transform& t) {
            if (t.gameObject().name() == name) f(t.gameObject());
            for (Transform* c : t.children()) walk(*c);
        };
        walk(builder->transform());
    }
};

TEST(CityBuilderTest, TheSameSeedBuildsTheSameCityAndAnotherSeedAnother) {
    City a(7), b(7), c(8);
    const std::string da = a.digest();
    EXPECT_EQ(da, b.digest());
    EXPECT_NE(da, c.digest());
    EXPECT_EQ(a.builder->blockKinds(), b.builder->blockKinds());

    // A rebuild replaces the first city instead of stacking a second one on it.
    a.builder->build();
    // A frame is run after the rebuild, so that old objects whose removal waits for a step do not
    // show up in the digest.
    a.world.step(1.0 / 60);
    EXPECT_EQ(a.digest(), b.digest());
}

TEST(CityBuilderTest, TheDefaultCityIsLargeWithSolidBuildingsAnOpenCentreAndAWalkableFloor) {
    City city(1);
    CityBuilder& cb = *city.builder;
    // There is one more road than blocks, since roads run along both outer edges: 8 blocks of 40
    // and 9 roads of 10 make 320 + 90 = 410.
    EXPECT_NEAR(cb.extent(), 410, 1e-3);
    EXPECT_GE(cb.buildingCount(), 250);
    EXPECT_LE(cb.buildingCount(), 360);

    int bodies = 0;
    city.each("Body", [&](GameObject& body) {
        ++bodies;
        EXPECT_NE(body.getComponent<BoxCollider>(), nullptr);
        EXPECT_EQ(body.tag(), "crash");
    });
    // Each building has exactly one "Body", so counting them checks buildingCount() against the
    // objects themselves.
    EXPECT_EQ(bodies, cb.buildingCount());

    // The middle of the grid. An even count such as 8 gives 3 and 4, so four central blocks; an
    // odd one such as 5 gives 2 and 2, a single block. Kinds are stored row by row.
    const int lo = (cb.blocksAcross - 1) / 2, hi = cb.blocksAcross / 2;
    for (int row = lo; row <= hi; ++row)
        for (int col = lo; col <= hi; ++col)
            EXPECT_EQ(cb.blockKinds()[static_cast<std::size_t>(row * cb.blocksAcross + col)], CityBuilder::BlockKind::Plaza);

    // Ray casts see the city: straight down onto a road lands on the ground, onto a building's
    // roof well above it.
    Physics::syncTransforms();
    RaycastHit hit;
    // Two road centre lines cross at this point, so nothing but the ground should be below it.
    ASSERT_TRUE(Physics::raycast({Vec3(cb.roadCenter(2), 100, cb.roadCenter(5)), Vec3(0, -1, 0)}, 200, hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-3);
    bool roofHit = false;
    city.each("Body", [&](GameObject& body) {
        if (roofHit) return;
        const Vec3 top = body.transform().position();
        RaycastHit h;
        // The hit must be this very body, not just something in the way. One such roof is enough,
        // and the bodies after it are skipped.
        if (Physics::raycast({Vec3(top.x, 300, top.z), Vec3(0, -1, 0)}, 400, h) && h.gameObject == &body) roofHit = true;
    });
    EXPECT_TRUE(roofHit);
}

TEST(CityBuilderTest, RoadsAndPavementsStayFreeOfBuildingsWhateverTheLayout) {
    struct Case {
        int seed, blocks;
        float block, road, pavement;
    };
    // Even and odd block counts, different widths and a negative seed, so the rule does not rest
    // on one layout.
    for (const Case k : {Case{1, 8, 40, 10, 3}, Case{42, 5, 30, 12, 4}, Case{-3, 3, 24, 8, 2}}) {
        City city(k.seed, [&](CityBuilder& cb) {
            cb.blocksAcross = k.blocks;
            cb.blockSize = k.block;
            cb.roadWidth = k.road;
            cb.pavementWidth = k.pavement;
        });
        CityBuilder& cb = *city.builder;
        const auto clearOfRoads = [&](float lo, float hi) {
            for (int r = 0; r <= cb.blocksAcross; ++r) {
                // A building must keep out of the road and of the walkway on either side of it.
                const float half = cb.roadWidth / 2 + cb.pavementWidth;
                // Two spans overlap when each starts before the other ends. With a road of 10 and
                // a pavement of 3, half is 8: a building from 8 to 20 away from the centre line
                // passes and one from 7 to 20 does not. The 1e-3 lets a wall stand exactly on the
                // edge despite rounding.
                if (hi > cb.roadCenter(r) - half + 1e-3f && lo < cb.roadCenter(r) + half - 1e-3f) return false;
            }
            // The building must also lie within the city's square, which is centred on the origin.
            return lo > -cb.extent() / 2 && hi < cb.extent() / 2;
        };
        int checked = 0;
        city.each("Body", [&](GameObject& body) {
            const Vec3 p = body.transform().position(), s = body.transform().lossyScale();
            // Roads run both ways on the same centre lines, so x and z are each checked. The
            // position is the middle of the body, and half the scale to either side gives its
            // walls.
            EXPECT_TRUE(clearOfRoads(p.x - s.x / 2, p.x + s.x / 2)) << "seed " << k.seed << " x " << p.x;
            EXPECT_TRUE(clearOfRoads(p.z - s.z / 2, p.z + s.z / 2)) << "seed " << k.seed << " z " << p.z;
            ++checked;
        });
        // Without this, a city with no "Body" objects would pass with nothing checked.
        EXPECT_GT(checked, 0);
        // Lamps and trees stand on the pavement, never in the carriageway.
        for (const char* name : {"Lamp", "Tree"})
            city.each(name, [&](GameObject& o) {
                const Vec3 p = o.transform().position();
                for (int r = 0; r <= cb.blocksAcross; ++r) {
                    // Only half the road width counts here, 5 for a road of 10, because the
                    // pavement beyond it is where these belong.
                    EXPECT_GT(std::fabs(p.x - cb.roadCenter(r)), cb.roadWidth / 2) << name;
                    EXPECT_GT(std::fabs(p.z - cb.roadCenter(r)), cb.roadWidth / 2) << name;
                }
            });
    }
}

} // namespace
} // namespace zk::test
