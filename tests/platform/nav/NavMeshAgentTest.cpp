#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace zk {
namespace {

constexpr double kDt = 1.0 / 60;

float flatLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        world.addSystem(&nav);
        // The floor and the wall across its middle (x = 0, z from -8 to 8), as a scene would
        // hand them over from its static colliders.
        nav.setGeometryCollector([](World&, NavGeometry& g) {
            g.addPlane(Vec3(0), Vec2(20, 20));
            g.addBox(Vec3(0, 1.5f, 0), Vec3(0.5f, 1.5f, 8));
        });
        ASSERT_TRUE(nav.buildForScene(world, ""));
    }
    NavMeshAgent& agentAt(const Vec3& p, const char* name = "walker") {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(p);
        return *o.addComponent<NavMeshAgent>();
    }
    // Steps until the agent has come to rest or `seconds` ran out; false on timeout.
    template <class Each> bool walk(NavMeshAgent& a, float seconds, Each&& each) {
        int still = 0;
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            world.step(kDt);
            each();
            still = flatLength(a.velocity()) < 0.01f ? still + 1 : 0;
            if (still > 10 && !a.pathPending() && i > 30) return true;
        }
        return false;
    }

    NavSystem nav; // outlives the world, which clears its scene through it
    World world;
};

TEST_F(NavMeshAgentTest, CrossesAroundTheWallAndStopsWithinStoppingDistance) {
    struct Case {
        float stoppingDistance, speed, acceleration;
    };
    // The last one would coast well past the goal if it did not brake in time.
    const Case cases[] = {{0, 3.5f, 8}, {1.5f, 3.5f, 8}, {0.5f, 10, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stopping " << c.stoppingDistance << " speed " << c.speed);
        NavMeshAgent& a = agentAt(Vec3(-10, 0, 0));
        a.setStoppingDistance(c.stoppingDistance);
        a.setSpeed(c.speed);
        a.setAcceleration(c.acceleration);
        ASSERT_TRUE(a.isOnNavMesh());
        const Vec3 goal(10, 0, 0);
        ASSERT_TRUE(a.setDestination(goal));
        EXPECT_EQ(a.remainingDistance(), NavMeshAgent::kUnknownDistance) << "nothing is known before the search";

        float widest = 0;
        bool throughWall = false;
        const bool rested = walk(a, 30, [&] {
            const Vec3 p = a.transform().position();
            widest = std::max(widest, std::fabs(p.z));
            throughWall |= std::fabs(p.x) < 0.5f + 0.3f && std::fabs(p.z) < 8;
        });
        ASSERT_TRUE(rested);
        EXPECT_FALSE(throughWall);
        EXPECT_GT(widest, 8) << "went round the end of the wall";
        const Vec3 end = a.transform().position();
        EXPECT_LE(flatLength(end - goal), std::max(c.stoppingDistance, 0.1f));
        EXPECT_GT(end.x, 5) << "arrived on the far side";
        EXPECT_LE(a.remainingDistance(), std::max(c.stoppingDistance, 0.1f));
        EXPECT_TRUE(a.hasPath());
        world.destroy(a.gameObject());
        world.step(kDt);
    }
    EXPECT_EQ(nav.agentCount(), 0) << "destroyed agents left the crowd";
}

TEST_F(NavMeshAgentTest, FacesWhereItWalks) {
    NavMeshAgent& a = agentAt(Vec3(-10, 0, -15));
    ASSERT_TRUE(a.setDestination(Vec3(10, 0, -15))); // straight along +X, nothing in the way
    for (int i = 0; i < 120; ++i) world.step(kDt);
    const Vec3 f = a.transform().forward();
    EXPECT_GT(f.x, 0.95f) << "turned from +Z to +X, within 90 degrees at 120 degrees a second";
    EXPECT_NEAR(a.remainingDistance(), 10 - a.transform().position().x, 0.1f);
}

TEST_F(NavMeshAgentTest, InactiveObjectLeavesTheCrowdAndRejoinsWhereItIs) {
    NavMeshAgent& a = agentAt(Vec3(-10, 0, -10));
    NavMeshAgent& b = agentAt(Vec3(-12, 0, -10), "other");
    EXPECT_EQ(nav.agentCount(), 2);
    ASSERT_TRUE(a.setDestination(Vec3(10, 0, -10)));

    a.gameObject().setActive(false);
    EXPECT_EQ(nav.agentCount(), 1);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.setDestination(Vec3(10, 0, -10)));
    for (int i = 0; i < 30; ++i) world.step(kDt);
    EXPECT_EQ(a.transform().position(), Vec3(-10, 0, -10)) << "an inactive agent does not move";

    a.transform().setPosition(Vec3(5, 0, 12));
    a.gameObject().setActive(true);
    EXPECT_EQ(nav.agentCount(), 2);
    ASSERT_TRUE(a.isOnNavMesh());
    world.step(kDt);
    EXPECT_LT(flatLength(a.transform().position() - Vec3(5, 0, 12)), 0.05f) << "joined where its object now is";
    EXPECT_FALSE(a.hasPath()) << "the old path went with the old membership";

    b.setEnabled(false);
    EXPECT_EQ(nav.agentCount(), 1);
    world.clear();
    EXPECT_EQ(nav.agentCount(), 0);
}

TEST_F(NavMeshAgentTest, SpeedChangesTakeEffect) {
    NavMeshAgent& a = agentAt(Vec3(-18, 0, -15));
    a.setSpeed(2);
    ASSERT_TRUE(a.setDestination(Vec3(18, 0, -15)));
    for (int i = 0; i < 90; ++i) world.step(kDt);
    EXPECT_NEAR(flatLength(a.velocity()), 2, 0.1f);
    a.setSpeed(6);
    for (int i = 0; i < 60; ++i) world.step(kDt);
    EXPECT_NEAR(flatLength(a.velocity()), 6, 0.1f);

    a.setIsStopped(true);
    for (int i = 0; i < 60; ++i) world.step(kDt);
    EXPECT_LT(flatLength(a.velocity()), 0.01f);
    EXPECT_TRUE(a.hasPath()) << "stopping keeps the path";
    const float x = a.transform().position().x;
    a.setIsStopped(false);
    for (int i = 0; i < 30; ++i) world.step(kDt);
    EXPECT_GT(a.transform().position().x, x + 1);
}

TEST_F(NavMeshAgentTest, TransformMovedByOthersIsTheTruth) {
    NavMeshAgent& a = agentAt(Vec3(-15, 0, -15));
    const Vec3 goal(15, 0, -15);
    ASSERT_TRUE(a.setDestination(goal));
    for (int i = 0; i < 60; ++i) world.step(kDt);

    // A script puts it back near the start: the agent goes on from there, toward the same goal.
    a.transform().setPosition(Vec3(-15, 0, -12));
    world.step(kDt);
    EXPECT_LT(flatLength(a.transform().position() - Vec3(-15, 0, -12)), 0.2f);
    EXPECT_LT(flatLength(a.destination() - goal), 0.01f);
    ASSERT_TRUE(walk(a, 20, [] {}));
    EXPECT_LT(flatLength(a.transform().position() - goal), 0.1f);

    ASSERT_TRUE(a.warp(Vec3(12, 3, 12)));
    EXPECT_LT(flatLength(a.transform().position() - Vec3(12, 0, 12)), 0.01f);
    EXPECT_NEAR(a.transform().position().y, 0, 0.25f) << "warped onto the floor";
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.warp(Vec3(200, 0, 0))) << "nowhere near the mesh";
}

// A gunner faces its target every frame while its agent walks: a turn is not a move, so the
// agent keeps its speed and its path instead of being seated afresh (standing still) each frame.
TEST_F(NavMeshAgentTest, TurnedEachFrameItWalksOnAsFast) {
    float walked[2] = {0, 0};
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned each frame" : "left alone");
        world.clear();
        NavMeshAgent& a = agentAt(Vec3(-15, 0, -15));
        ASSERT_TRUE(a.setDestination(Vec3(15, 0, -15)));
        for (int i = 0; i < 90; ++i) {
            if (turned) a.transform().setEulerAngles(Vec3(0, static_cast<float>(i * 7 % 360), 0));
            world.step(kDt);
        }
        walked[turned] = a.transform().position().x + 15;
        EXPECT_NEAR(flatLength(a.velocity()), a.speed(), 0.1f);
        EXPECT_TRUE(a.hasPath());
    }
    EXPECT_NEAR(walked[1], walked[0], 0.05f);
}

// A gunner sets its destination to its target every frame. Standing within its stopping
// distance of it, the agent stays where it stopped; from farther off it walks to that distance,
// and comes to rest inside it: the gunner strikes while the straight line to its target (on the
// ground, below the mesh) is no longer than that.
TEST_F(NavMeshAgentTest, DestinationGivenEachFrameStopsAtTheStoppingDistance) {
    struct Case {
        float startX, stopping;
    };
    for (const Case c : {Case{-14, 4}, Case{-8, 4}, Case{-14, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "from x " << c.startX << ", stopping " << c.stopping);
        world.clear();
        NavMeshAgent& a = agentAt(Vec3(c.startX, 0, -15));
        a.setStoppingDistance(c.stopping);
        const Vec3 goal(-5, 0, -15);
        float nearest = 100;
        for (int i = 0; i < 60 * 6; ++i) {
            a.setDestination(goal);
            world.step(kDt);
            nearest = std::min(nearest, flatLength(a.transform().position() - goal));
        }
        const float wanted = std::min(c.stopping, -5 - c.startX);
        EXPECT_NEAR(flatLength(a.transform().position() - goal), wanted, 0.15f);
        // (A gunner's reach is a few units, far more than the mesh's height above the ground.)
        if (c.stopping >= 1) {
            EXPECT_LE(glm::distance(a.transform().position(), goal), c.stopping) << "within reach where it rests";
        }
        EXPECT_GT(nearest, wanted - 0.15f) << "never crept closer";
        EXPECT_LT(flatLength(a.velocity()), 0.05f);
    }
    // Near in a straight line but behind the wall: the way round is longer, so it walks it, at
    // speed past the turn (about 15 units at 3.5 a second).
    world.clear();
    NavMeshAgent& a = agentAt(Vec3(-1.5f, 0, 0));
    a.setStoppingDistance(4);
    for (int i = 0; i < 60 * 7; ++i) {
        a.setDestination(Vec3(1.5f, 0, 0));
        world.step(kDt);
    }
    EXPECT_GT(a.transform().position().x, 0.5f) << "went round to the goal's side";
}

// Behaviours may steer one agent several times in a frame (a patrol, then a rival, then the
// castle): the last word is what the agent walks to, and a path dropped or an agent warped after
// its destination was given stays that way.
TEST_F(NavMeshAgentTest, TheLastWordInAFrameIsTheDestination) {
    const Vec3 a(-10, 0, -15), b(10, 0, -15), c(-10, 0, 15);
    struct Case {
        const char* what;
        std::function<void(NavMeshAgent&)> eachFrame;
        Vec3 end;
        bool pending; // right after the first frame's words
    };
    const Case cases[] = {
        {"one goal, then another", [&](NavMeshAgent& n) { n.setDestination(a), n.setDestination(b); }, b, true},
        {"back to the one under way",
         [&](NavMeshAgent& n) { n.setDestination(b), n.setDestination(c), n.setDestination(b); }, b, true},
        {"then the path dropped", [&](NavMeshAgent& n) { n.setDestination(b), n.resetPath(); }, Vec3(-10, 0, 0), false},
        {"then warped", [&](NavMeshAgent& n) { n.setDestination(b), n.warp(a); }, a, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        world.clear();
        NavMeshAgent& n = agentAt(Vec3(-10, 0, 0));
        k.eachFrame(n);
        EXPECT_EQ(n.pathPending(), k.pending);
        if (k.pending) {
            EXPECT_EQ(n.remainingDistance(), NavMeshAgent::kUnknownDistance) << "not planned before the step";
        }
        for (int i = 0; i < 60 * 12; ++i) {
            world.step(kDt);
            k.eachFrame(n);
        }
        EXPECT_LT(flatLength(n.transform().position() - k.end), 0.3f);
    }
}

// Most of a besieging crowd stands where it stopped. Standing, an agent is not marked moved; it
// is still in the way of the others, and sent off it walks like any other.
TEST_F(NavMeshAgentTest, AnAgentAtRestStaysPutYetInTheWay) {
    NavMeshAgent& standing = agentAt(Vec3(0, 0, -15), "standing");
    for (int i = 0; i < 10; ++i) world.step(kDt);
    const std::uint32_t version = standing.transform().version();
    for (int i = 0; i < 30; ++i) world.step(kDt);
    EXPECT_EQ(standing.transform().version(), version) << "nothing moved it";

    NavMeshAgent& walker = agentAt(Vec3(-8, 0, -15));
    const Vec3 goal(8, 0, -15);
    ASSERT_TRUE(walker.setDestination(goal));
    float closest = 100;
    for (int i = 0; i < 60 * 8; ++i) {
        world.step(kDt);
        closest = std::min(closest, flatLength(walker.transform().position() - standing.transform().position()));
    }
    EXPECT_GT(closest, 0.8f) << "went round it, not through it (radii 0.5 each)";
    EXPECT_LT(flatLength(walker.transform().position() - goal), 0.3f);

    ASSERT_TRUE(standing.setDestination(Vec3(-8, 0, -12)));
    ASSERT_TRUE(walk(standing, 10, [] {}));
    EXPECT_LT(flatLength(standing.transform().position() - Vec3(-8, 0, -12)), 0.1f);
}

// A besieging pack: many agents closing on one point from all sides. However dense the pack gets,
// each keeps clear of the ones nearest it (radii 0.5: centres 1 apart), and the ring reaches in
// to the stopping distance.
TEST_F(NavMeshAgentTest, APackClosingInKeepsItsSpacing) {
    const Vec3 goal(-10, 0, 0);
    std::vector<NavMeshAgent*> pack;
    for (int i = 0; i < 90; ++i) {
        const float a = static_cast<float>(i) * 2.4f, r = 4 + static_cast<float>(i % 9);
        NavMeshAgent& n = agentAt(goal + Vec3(std::sin(a) * r, 0, std::cos(a) * r));
        n.setStoppingDistance(2);
        pack.push_back(&n);
    }
    float closest = 100, nearestToGoal = 100;
    for (int f = 0; f < 60 * 3; ++f) {
        for (NavMeshAgent* n : pack) n->setDestination(goal);
        world.step(kDt);
        if (f < 60 || f % 4 != 0) continue;
        for (std::size_t i = 0; i < pack.size(); ++i) {
            const Vec3 p = pack[i]->transform().position();
            nearestToGoal = std::min(nearestToGoal, flatLength(p - goal));
            for (std::size_t j = i + 1; j < pack.size(); ++j)
                closest = std::min(closest, flatLength(p - pack[j]->transform().position()));
        }
    }
    EXPECT_GT(closest, 0.7f) << "two agents pressed into each other";
    EXPECT_LT(nearestToGoal, 2.3f);
}

TEST_F(NavMeshAgentTest, CrowdGrowsPastItsCapacity) {
    nav.setCapacity(4);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) agents.push_back(&agentAt(Vec3(-15 + 1.5f * static_cast<float>(i), 0, -15)));
    EXPECT_EQ(nav.agentCount(), 6) << "grew while agents joined";
    // The rest arrive while there is no mesh, then the mesh comes with more agents than slots.
    nav.setNavMesh(NavMesh());
    for (int i = 6; i < 10; ++i) agents.push_back(&agentAt(Vec3(-15 + 1.5f * static_cast<float>(i), 0, -15)));
    EXPECT_EQ(nav.agentCount(), 0);
    EXPECT_FALSE(agents[0]->isOnNavMesh());
    ASSERT_TRUE(nav.buildForScene(world, ""));
    EXPECT_EQ(nav.agentCount(), 10) << "each agent once";
    EXPECT_GE(nav.capacity(), 10);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(agents[static_cast<std::size_t>(i)]->setDestination(Vec3(-15 + 1.5f * static_cast<float>(i), 0, 15)));
    for (int i = 0; i < 60 * 20; ++i) world.step(kDt);
    for (NavMeshAgent* a : agents) EXPECT_GT(a->transform().position().z, 13);
}

} // namespace
} // namespace zk
