/*
 * Runs two kinds of path follower over a square path: one moves its object along a sampled curve,
 * the other sends a nav agent from point to point. The tests fill a PathContainer, hand it to the
 * mover with setPathContainer, then step the world and read back position, distance or current
 * point. Agent tests also need a nav mesh, which their fixture builds before an agent is added.
 * Time is shared static state, so both fixtures reset it first.
 */
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/paths/AgentPathMover.h"
#include "platform/kits/paths/PathContainer.h"
#include "platform/kits/paths/SplinePathMover.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace zk {
namespace {

// One frame at 60 a second, so a loop bound written as 60 * n allows n seconds.
constexpr double kDt = 1.0 / 60;

// Length on the ground plane, so that an agent's height over the floor does not count as distance
// from its goal.
float flat(Vec3 v) {
    v.y = 0;
    return glm::length(v);
}

// A square path 10 units a side, as points in its own space.
PathContainer& squarePath(World& world, const Vec3& at = Vec3(0)) {
    GameObject& o = world.createObject("Path");
    o.transform().setPosition(at);
    auto* p = o.addComponent<PathContainer>();
    p->points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    return *p;
}

class WaypointMoverTest : public ::testing::Test {
protected:
    void SetUp() override { Time::reset(); }
    World world;
};

TEST_F(WaypointMoverTest, PathPointsAreChildrenOrTheArrayInTheContainersSpace) {
    GameObject& tpl = world.createTemplateObject("Route");
    auto* route = tpl.addComponent<PathContainer>();
    // The copy's 90 degree yaw turns +Z into +X, so the local point (0, 0, 5) lands at 100 + 5 =
    // 105 on x.
    route->points = {{0, 0, 5}, {0, 0, 10}};
    // Instantiated where a spawner would put it: the shape goes along, turned with the copy.
    GameObject* copy = world.instantiate(Template{&tpl}, {100, 0, 0}, quatFromEuler({0, 90, 0}));
    auto* p = copy->getComponent<PathContainer>();
    ASSERT_EQ(p->pointCount(), 2);
    EXPECT_NEAR(glm::distance(p->point(0), Vec3(105, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(p->point(1), Vec3(110, 0, 0)), 0, 1e-4f);

    // Children win over the array, in child order.
    GameObject& b = world.createObject("b", &copy->transform());
    // Created after "b" on purpose of the check: sorting by name would swap the two points.
    GameObject& a = world.createObject("a", &copy->transform());
    b.transform().setPosition({1, 2, 3});
    a.transform().setPosition({4, 5, 6});
    std::vector<Vec3> pts;
    p->worldPoints(pts);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(glm::distance(pts[0], Vec3(1, 2, 3)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(pts[1], Vec3(4, 5, 6)), 0, 1e-4f);
    // An index past the last point throws; it is neither clamped nor wrapped round.
    EXPECT_THROW((void)p->point(2), std::out_of_range);
}

TEST_F(WaypointMoverTest, SplineGoesThroughEveryPointAtItsSpeed) {
    PathContainer& path = squarePath(world);
    GameObject& deer = world.createObject("deer");
    auto* mover = deer.addComponent<SplinePathMover>();
    mover->speed = 6;
    mover->loop = "Once";
    mover->setPathContainer(&path);
    // The deer stands at the origin, which is the path's first point, so there is no stretch to
    // walk before the curve.
    ASSERT_FALSE(mover->joining());
    std::vector<float> nearest(4, 1e9f);
    // Ten seconds at speed 6 is 60 units, far more than the open path needs; the bound only ends a
    // run that never finishes.
    for (int i = 0; i < 60 * 10 && !mover->finished(); ++i) {
        const Vec3 before = deer.transform().position();
        world.step(kDt);
        const Vec3 now = deer.transform().position();
        // The straight line between two frames cannot be longer than the arc walked, 6 / 60 = 0.1,
        // so the limit holds in bends too.
        EXPECT_LE(glm::distance(before, now), 6 * kDt + 1e-4) << "never faster than its speed";
        for (int k = 0; k < 4; ++k) nearest[static_cast<std::size_t>(k)] = std::min(nearest[static_cast<std::size_t>(k)], glm::distance(now, path.point(k)));
    }
    EXPECT_TRUE(mover->finished());
    // Frames end at most 0.1 apart, so a curve through a point must leave some frame within that
    // distance of it.
    for (float d : nearest) EXPECT_LT(d, 0.11f);
    EXPECT_NEAR(glm::distance(deer.transform().position(), Vec3(0, 0, 10)), 0, 1e-4f) << "stops at the last point";
    EXPECT_GT(mover->length(), 30.0f) << "the open path has three sides";
}

TEST_F(WaypointMoverTest, LoopModesAtTheEndOfThePath) {
    struct Case {
        const char* loop;
        float travelled; // in path lengths
        float expected;  // distance along the path afterwards, in path lengths
        bool finished;
    };
    // PingPong after 1.25 lengths has turned at the end and come back 0.25, which leaves it at
    // 0.75; after 2.25 it has turned at both ends and is 0.25 out again. Once stays at the end,
    // 1.0.
    const Case cases[] = {
        {"Loop", 1.25f, 0.25f, false},
        {"PingPong", 1.25f, 0.75f, false},
        {"PingPong", 2.25f, 0.25f, false},
        {"Once", 1.25f, 1.0f, true},
        {"nonsense", 1.25f, 0.25f, false}, // reads as Loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        PathContainer& path = squarePath(world);
        // A new object stands at the origin, on the first point, so none of the distance is spent
        // on joining the path.
        GameObject& o = world.createObject("walker");
        auto* mover = o.addComponent<SplinePathMover>();
        mover->loop = c.loop;
        mover->setPathContainer(&path);
        const float total = mover->length();
        // One long frame: the whole distance at once.
        mover->speed = c.travelled * total;
        world.step(1.0);
        EXPECT_NEAR(mover->distance(), c.expected * total, 1e-3f * total);
        EXPECT_EQ(mover->finished(), c.finished);
        EXPECT_NEAR(glm::distance(o.transform().position(), mover->pointAt(mover->distance())), 0, 1e-3f);
        world.destroy(o);
        world.destroy(path.gameObject());
        world.endFrame();
    }
}

TEST_F(WaypointMoverTest, SplineJoinsFromWhereTheObjectStandsAndHoldsWhileFrozen) {
    PathContainer& path = squarePath(world, {0, 0, 0});
    GameObject& o = world.createObject("fox");
    o.transform().setPosition({-6, 0, 0});
    auto* mover = o.addComponent<SplinePathMover>();
    mover->speed = 3;
    mover->setPathContainer(&path);
    EXPECT_TRUE(mover->joining());
    world.step(1.0);
    EXPECT_NEAR(glm::distance(o.transform().position(), Vec3(-3, 0, 0)), 0, 1e-4f) << "straight to the start";
    EXPECT_NEAR(o.transform().forward().x, 1, 1e-4f) << "facing where it goes";
    // At time scale 0 a step of a full second must not move the object, even in the middle of
    // joining.
    Time::setTimeScale(0);
    world.step(1.0);
    EXPECT_NEAR(o.transform().position().x, -3, 1e-4f);
    Time::setTimeScale(1);
    // 1.5 s at speed 3 is 4.5 units: 3 are used up reaching the start, and the other 1.5 must
    // carry over onto the curve.
    world.step(1.5);
    EXPECT_FALSE(mover->joining());
    EXPECT_NEAR(mover->distance(), 1.5f, 1e-3f) << "the rest of the frame goes along the curve";
    world.destroy(path.gameObject());
    world.step(1.0);
    // One more second adds 3 to the 1.5 already walked.
    EXPECT_NEAR(mover->distance(), 4.5f, 1e-3f) << "the sampled curve outlives its container";
}

class AgentPathMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        world.addSystem(&nav);
        // The floor reaches 30 units each way from the origin, which covers the square path and
        // the detour to (-20, 20).
        nav.setGeometryCollector([](World&, NavGeometry& g) { g.addPlane(Vec3(0), Vec2(30, 30)); });
        ASSERT_TRUE(nav.buildForScene(world, ""));
    }
    // Members are destroyed in reverse order of declaration, so this one has to stay above world.
    NavSystem nav; // outlives the world, which clears its scene through it
    World world;
};

TEST_F(AgentPathMoverTest, WalksThePointsInOrderAndTakesTheWalkUpAgain) {
    PathContainer& path = squarePath(world);
    GameObject& o = world.createObject("thug");
    o.transform().setPosition({-5, 0, -5});
    auto* agent = o.addComponent<NavMeshAgent>();
    agent->setSpeed(6);
    auto* mover = o.addComponent<AgentPathMover>();
    mover->loop = "Once";
    mover->setPathContainer(&path);

    // Starts with the point aimed at first and then records changes only, so a point skipped or
    // visited twice would show in the list.
    std::vector<int> visited{mover->currentPoint()};
    for (int i = 0; i < 60 * 30 && !mover->finished(); ++i) {
        world.step(kDt);
        if (mover->currentPoint() != visited.back()) visited.push_back(mover->currentPoint());
        // One second in, the destination is overwritten from outside. The mover has to give the
        // agent its own point again, or the walk would never finish.
        if (i == 60) agent->setDestination({-20, 0, 20}); // a gunner takes the agent for a while
    }
    EXPECT_TRUE(mover->finished());
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_LT(flat(o.transform().position() - Vec3(0, 0, 10)), 1.0f);
}

TEST_F(AgentPathMoverTest, WithoutAnAgentOrPathNothingMoves) {
    PathContainer& path = squarePath(world);
    // The statue has a path but no agent; "idle" below has an agent but no path.
    GameObject& o = world.createObject("statue");
    auto* mover = o.addComponent<AgentPathMover>();
    mover->setPathContainer(&path);
    GameObject& p = world.createObject("idle");
    p.addComponent<NavMeshAgent>();
    auto* lost = p.addComponent<AgentPathMover>();
    for (int i = 0; i < 30; ++i) world.step(kDt);
    EXPECT_EQ(o.transform().position(), Vec3(0));
    EXPECT_LT(flat(p.transform().position()), 1e-3f);
    // -1 stands for no current point, which is what a mover without a path reports.
    EXPECT_EQ(lost->currentPoint(), -1);
}

} // namespace
} // namespace zk
