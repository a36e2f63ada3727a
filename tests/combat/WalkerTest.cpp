/*
 * Runs one set of route tests on two walker components through their shared RouteWalker base. A
 * test builds a route whose child objects are the points, puts a walker on it, steps the world and
 * reads the position and counter, the index of the point being walked to. Time scale is static, so
 * each test starts from a reset clock and hands back a running one.
 */
#include "combat/CharacterMove.h"
#include "combat/charterscript2.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace zk {
namespace {

using AddWalker = std::function<RouteWalker*(GameObject&)>;

struct Kind {
    const char* name;
    AddWalker add;
};
// Each entry runs the whole suite once, so a further walker is covered by adding a line here. The
// name becomes part of the test name, which GoogleTest limits to letters, digits and underscores.
const Kind kKinds[] = {
    {"CharacterMove", [](GameObject& o) -> RouteWalker* { return o.addComponent<CharacterMove>(); }},
    {"charterscript2", [](GameObject& o) -> RouteWalker* { return o.addComponent<charterscript2>(); }},
};

constexpr double kDt = 0.02;

class WalkerTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override { Time::reset(); }
    // One test freezes the clock, and without this the tests after it would stand still.
    void TearDown() override { Time::setTimeScale(1); }

    // A walker at `start` (the first point unless given) on a route through `points`, facing +Z.
    RouteWalker& walker(const std::vector<Vec3>& points, float speed, const Vec3* start = nullptr) {
        GameObject& route = world.createObject("route");
        for (const Vec3& p : points) world.createObject("point", &route.transform()).transform().setPosition(p);
        GameObject& body = world.createObject("walker");
        // Without a start the first point is used, so points must not be empty.
        body.transform().setPosition(start ? *start : points.front());
        RouteWalker& w = *GetParam().add(body);
        // Route and speed are set after the component is added, so they have to be in place before
        // the first step.
        w.pathsGiven = &route;
        w.speed = speed;
        return w;
    }
    // A thin wall across +Z whose near face is `distance` ahead of the origin.
    GameObject& wall(const char* name, float distance) {
        GameObject& o = world.createObject(name);
        // The wall is 0.1 thick, so half of that is added: 2.9 puts the centre at 2.95 and the
        // near face at 2.9.
        o.transform().setPosition({0, 0, distance + 0.05f});
        o.addComponent<BoxCollider>()->setSize({4, 4, 0.1f});
        return o;
    }

    World world;
    PhysicsWorld physics{world};
};

TEST_P(WalkerTest, WalksItsRouteBackAndForthTurningOnlyAboutTheVertical) {
    const std::vector<Vec3> points{{0, 1, 0}, {4, 1, 0}, {4, 1, 6}};
    RouteWalker& w = walker(points, 5);
    std::vector<int> headings{0};
    // At 5 units a second a frame covers 0.1, so the legs of 4 and 6 units take about 40 and 60
    // frames. Seven headings need some 240 frames, and 600 only stops a walker that is stuck.
    for (int i = 0; i < 600 && headings.size() < 7; ++i) {
        world.step(kDt);
        if (w.counter != headings.back()) headings.push_back(w.counter);
        const Transform& t = w.transform();
        EXPECT_FLOAT_EQ(t.position().y, 1) << "frame " << i;
        EXPECT_NEAR(glm::length(t.up() - Vec3(0, 1, 0)), 0, 1e-4f) << "frame " << i;
        // On one of the two legs: x = 4 or z = 0.
        EXPECT_TRUE(std::abs(t.position().x - 4) < 1e-4f || std::abs(t.position().z) < 1e-4f) << "frame " << i;
    }
    // The walker starts on point 0 and so heads for 1 at once. At either end it turns back instead
    // of jumping to the other end.
    EXPECT_EQ(headings, (std::vector<int>{0, 1, 2, 1, 0, 1, 2}));
    EXPECT_EQ(w.Targets.size(), 3u);
}

TEST_P(WalkerTest, VanishesAtAnEndMarkerWithinThreeUnitsAhead) {
    struct Case {
        const char* wallName;
        float distance;
        bool heldByPoliceCar;
        bool vanishes;
    };
    // The name and the distance must both match. Being held stops the walking but not the
    // vanishing.
    const Case cases[] = {
        {"boxend", 2.9f, false, true}, {"boxend", 3.1f, false, false}, {"house", 2.9f, false, false},
        {"boxend", 2.9f, true, true},  {"boxend", 3.1f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.wallName << " at " << c.distance << (c.heldByPoliceCar ? ", held" : ""));
        world.clear();
        GameObject& end = wall(c.wallName, c.distance);
        // The route runs away from the wall, so a walker that keeps going is seen to move.
        RouteWalker& w = walker({{0, 0, 0}, {0, 0, -10}}, 1);
        w.isCollideWithPoliceCar = c.heldByPoliceCar;
        w.frontoffSets = {0, 0.5f, 0};
        world.step(kDt);
        world.step(kDt);
        EXPECT_EQ(w.gameObject().activeSelf(), !c.vanishes);
        EXPECT_TRUE(end.activeSelf());
        // The second point lies at -10, so even one step of 0.02 makes z negative.
        const bool moved = w.transform().position().z < 0;
        EXPECT_EQ(moved, !c.vanishes && !c.heldByPoliceCar);
    }
}

TEST_P(WalkerTest, StandsStillWhileTimeIsFrozen) {
    RouteWalker& w = walker({{0, 0, 0}, {0, 0, 10}}, 5);
    world.step(kDt);
    const Vec3 at = w.transform().position();
    Time::setTimeScale(0);
    // With the clock running these ten frames would carry the walker one unit on.
    for (int i = 0; i < 10; ++i) world.step(kDt);
    EXPECT_EQ(w.transform().position(), at);
    EXPECT_EQ(w.counter, 1);
}

TEST_P(WalkerTest, ARouteOfOnePointIsWalkedToAndStayedAt) {
    const Vec3 start(0, 0, -1);
    RouteWalker& w = walker({{0, 0, 1}}, 5, &start);
    // The point is 2 units away, about 20 frames; the remaining 30 show that the walker neither
    // overshoots nor leaves, and that counter stays at the only valid index.
    for (int i = 0; i < 50; ++i) world.step(kDt);
    EXPECT_NEAR(glm::length(w.transform().position() - Vec3(0, 0, 1)), 0, 1e-5f);
    EXPECT_EQ(w.counter, 0);
}

INSTANTIATE_TEST_SUITE_P(Walkers, WalkerTest, ::testing::ValuesIn(kKinds),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace zk
