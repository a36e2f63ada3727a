#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zk {
namespace {

// A pack of 600 crossing a 40 x 40 floor round the wall across its middle, each to the mirror of
// where it stands: the neighbours, walls, corners and avoidance of a dense crowd all have work.
class NavCrowdTest : public ::testing::Test {
protected:
    static NavGeometry wallMap() {
        NavGeometry g;
        g.addPlane(Vec3(0), Vec2(20, 20));
        g.addBox(Vec3(0, 1.5f, 0), Vec3(0.5f, 1.5f, 8));
        return g;
    }

    struct State {
        std::vector<Vec3> pos, vel;
        std::vector<int> neighbours;
    };

    // The crowd's state after `steps` steps, steering shared as `most` and `from` say.
    State run(int most, int from, int steps) const {
        constexpr int kAcross = 20, kDeep = 30;
        NavCrowd crowd(mesh, kAcross * kDeep, 0.3f);
        EXPECT_TRUE(crowd.isValid());
        crowd.setWorkers(most, from);
        CrowdParams params;
        params.radius = 0.3f;
        params.avoidance = 0;
        for (int x = 0; x < kAcross; ++x)
            for (int z = 0; z < kDeep; ++z) {
                const Vec3 at(-18 + 0.8f * static_cast<float>(x), 0, -17 + 1.15f * static_cast<float>(z));
                const int i = crowd.add(at, params);
                NavPolyRef ref = 0;
                Vec3 goal;
                EXPECT_TRUE(crowd.findNearest(Vec3(-at.x, 0, -at.z), Vec3(2, 2, 2), ref, goal));
                crowd.requestMove(i, ref, goal);
            }
        for (int s = 0; s < steps; ++s) crowd.update(1.0f / 60);
        State st;
        for (int i = 0; i < crowd.capacity(); ++i) {
            st.pos.push_back(crowd.position(i));
            st.vel.push_back(crowd.velocity(i));
            st.neighbours.push_back(crowd.neighbourCount(i));
        }
        return st;
    }

    NavMesh mesh = NavMesh::build(wallMap());
};

bool sameBits(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0;
}

TEST_F(NavCrowdTest, SharedSteeringStepsTheCrowdAsOneThreadDoes) {
    ASSERT_TRUE(mesh.isValid());
    constexpr int kSteps = 90;
    const State alone = run(0, 1, kSteps);
    // It moved: a crowd standing still would agree with anything.
    ASSERT_NE(alone.pos[0].x, -18.0f);
    struct Case {
        int most, from;
    };
    // Threads of uneven shares, more threads than suit the machine, and a crowd below the size
    // that is shared.
    const Case cases[] = {{1, 1}, {3, 1}, {7, 1}, {-1, 1}, {3, 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "workers " << c.most << " from " << c.from);
        const State shared = run(c.most, c.from, kSteps);
        EXPECT_TRUE(sameBits(shared.pos, alone.pos));
        EXPECT_TRUE(sameBits(shared.vel, alone.vel));
        EXPECT_EQ(shared.neighbours, alone.neighbours);
    }
}

} // namespace
} // namespace zk
