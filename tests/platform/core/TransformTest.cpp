/*
 * Pins down the conventions of transforms: which way each Euler angle turns, how local and world
 * values relate through a parent, when watchers are told of moves, and how the movement helpers
 * choose their axes. Expected vectors are worked out by hand and compared within a small
 * tolerance. Angles are in degrees, +Z is forward, +X is right and +Y is up.
 */
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {

namespace {
// Compares each component on its own; what names the check in the failure message.
void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
} // namespace

TEST(Transform, EulerConventions) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
        Vec3 right;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},   // yaw +90 turns +Z into +X
        {{0, -90, 0}, {-1, 0, 0}, {0, 0, 1}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}},   // pitch +90 looks down
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}},    // roll leaves forward alone
        {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}},
    };
    World world;
    Transform& t = world.createObject().transform();
    for (const Case& c : cases) {
        t.setEulerAngles(c.euler);
        expectNear(t.forward(), c.forward, "forward");
        expectNear(t.right(), c.right, "right");
        const Vec3 back = t.eulerAngles();
        // Different angles can describe the same rotation, above all at a pitch of 90, so the
        // angles read back are judged by where they turn +Z and not by their values.
        const Quat q = quatFromEuler(back);
        expectNear(q * Vec3(0, 0, 1), c.forward, "round trip");
    }
    t.setEulerAngles({10, 200, 30});
    expectNear(t.eulerAngles(), {10, 200, 30}, "angles in [0, 360)");
}

TEST(Transform, HierarchyWorldValuesAndReparenting) {
    World world;
    Transform& parent = world.createObject("p").transform();
    Transform& child = world.createObject("c", &parent).transform();
    parent.setPosition({10, 0, 5});
    parent.setEulerAngles({0, 90, 0});
    // The parent's yaw of 90 turns local +Z into world +X, so the child lands at x = 10 + 2, y = 0
    // + 1, z = 5.
    child.setLocalPosition({0, 1, 2}); // 2 forward of a parent facing +X
    expectNear(child.position(), {12, 1, 5}, "world from local");
    // The child is now 3 along world +Z from the parent. The parent's right is world -Z, so that
    // becomes -3 on local x.
    child.setPosition({10, 0, 8});
    expectNear(child.localPosition(), {-3, 0, 0}, "local from world");
    // The local offset of -3 doubles to -6 along the parent's right, which is +6 in world z: 5 + 6
    // = 11.
    parent.setLocalScale({2, 2, 2});
    expectNear(child.position(), {10, 0, 11}, "scale carries over");

    child.setParent(nullptr); // world pose kept
    expectNear(child.position(), {10, 0, 11}, "reparent keeps pose");
    EXPECT_EQ(parent.childCount(), 0);
    // With false the local numbers stay and the world pose changes. The child had no parent, so
    // its local position was its world position, (10, 0, 11).
    child.setParent(&parent, false);
    expectNear(child.localPosition(), {10, 0, 11}, "or keeps local values");
    EXPECT_EQ(parent.child(0), &child);
    EXPECT_EQ(parent.child(1), nullptr);

    // The child is under the parent at this point, so the request would close a loop; it is
    // refused and the parent stays a root.
    parent.setParent(&child); // no cycles
    EXPECT_EQ(parent.parent(), nullptr);
}

// A watcher hears once per look, of its transform's own moves and of its parents'.
TEST(Transform, WatchersHearOfMovesOncePerLook) {
    struct Ear final : TransformWatcher {
        std::vector<Transform*> heard;
        void transformMoved(Transform& t) override { heard.push_back(&t); }
    } ear;
    World world;
    Transform& parent = world.createObject("p").transform();
    Transform& child = world.createObject("c", &parent).transform();
    // Reading the matrix and clearing the moved mark lets the next move be reported again. The
    // list of what was heard starts afresh too.
    auto look = [&] {
        child.localToWorld();
        child.clearMoved();
        ear.heard.clear();
    };
    child.watch(ear);
    child.watch(ear); // a second collider on the object
    look();
    child.setLocalPosition({1, 0, 0});
    child.setLocalPosition({2, 0, 0});
    EXPECT_EQ(ear.heard, std::vector<Transform*>{&child}) << "twice between looks, told once";
    look();
    // The parent moves twice but the child's watcher is told once, and it is given the child, not
    // the parent that moved.
    parent.setPosition({0, 5, 0});
    parent.setEulerAngles({0, 90, 0});
    EXPECT_EQ(ear.heard, std::vector<Transform*>{&child}) << "a parent's move";
    look();
    parent.setLocalScale({2, 2, 2});
    EXPECT_EQ(ear.heard.size(), 1u) << "and again after the next look";
    look();
    // Watching twice needs unwatching twice: after this first call the moves are still heard, and
    // after the second neither a parent's move nor a change of parent is.
    child.unwatch();
    parent.setPosition({1, 1, 1});
    EXPECT_EQ(ear.heard.size(), 1u) << "watches are counted";
    look();
    child.unwatch();
    parent.setPosition({2, 2, 2});
    child.setParent(nullptr);
    EXPECT_TRUE(ear.heard.empty());
}

TEST(Transform, LookAtRotateTranslate) {
    World world;
    Transform& t = world.createObject().transform();
    t.setPosition({0, 0, 0});
    t.lookAt(Vec3(10, 0, 0));
    expectNear(t.forward(), {1, 0, 0}, "lookAt");
    t.translate({0, 0, 2}); // own axes: forward is +X now
    expectNear(t.position(), {2, 0, 0}, "translate self");
    t.translate({0, 0, 2}, Space::World);
    expectNear(t.position(), {2, 0, 2}, "translate world");
    // Forward was +X, a yaw of 90; another 90 makes 180, which faces -Z.
    t.rotate({0, 90, 0});
    expectNear(t.forward(), {0, 0, -1}, "rotate self");
    // The result is the shortest signed turn: from 10 to 350 is 340 the long way round, so -20.
    EXPECT_NEAR(deltaAngle(10, 350), -20.0f, 1e-4f);
    EXPECT_NEAR(deltaAngle(350, 10), 20.0f, 1e-4f);
}

} // namespace zk
