/*
 * Checks where a SmoothFollow puts its camera relative to an anchor: the distance and height of
 * its framings, the easing of heading and height, the approach in front of a wall, and the static
 * switches that change its target. Each test sets a target and dampings, steps the world by 0.02 s
 * and compares the camera's transform with a position worked out from the anchor's.
 */
#include "camera/SmoothFollow.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace zk {

class SmoothFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        anchor.transform().setPosition({10, 2, 20});
        follow = cam.addComponent<SmoothFollow>();
        // The start has to be over before a test sets a switch, because starting puts the switches
        // back to true.
        world.step(0.02); // start
    }
    float heading() const { return cam.transform().eulerAngles().y; }

    World world;
    GameObject& anchor = world.createObject("Anchor");
    GameObject& cam = world.createObject("Main Camera");
    SmoothFollow* follow = nullptr;
};

TEST_F(SmoothFollowTest, FramingsSettleBehindAndAboveTheAnchor) {
    struct Case {
        bool close; // SetTarget0, the level-1 framing
        float anchorYaw, distance, height;
    };
    // Yaw 0 puts the close camera at z = 20 - 3.92 = 16.08 and y = 2 + 1.41 = 3.41. Yaw 90 faces
    // the anchor along +X, so the far camera stands at x = 10 - 8.72 = 1.28 and y = 7.39.
    for (const Case& c : {Case{true, 0, 3.92f, 1.41f}, Case{false, 90, 8.72f, 5.39f}}) {
        anchor.transform().setEulerAngles({0, c.anchorYaw, 0});
        if (c.close) follow->SetTarget0(&anchor.transform());
        else follow->SetTarget(&anchor.transform());
        // 1000 x 0.02 s is a factor of 20, so one step is enough to reach the final place.
        follow->rotationDamping = 1000; // a factor of at least 1 a frame snaps
        follow->heightDamping = 1000;
        world.step(0.02);
        const Vec3 behind = anchor.transform().position() - anchor.transform().forward() * c.distance;
        const Vec3 p = cam.transform().position();
        EXPECT_NEAR(p.x, behind.x, 1e-3);
        EXPECT_NEAR(p.z, behind.z, 1e-3);
        EXPECT_NEAR(p.y, 2 + c.height, 1e-3);
        // Looking at the anchor.
        const Vec3 toAnchor = glm::normalize(anchor.transform().position() - p);
        EXPECT_NEAR(glm::dot(cam.transform().forward(), toAnchor), 1, 1e-4);
    }
}

// A wall between the camera and the robot: the camera stands in front of it, still looking at
// the anchor from behind; it eases from where it would have stood, so once the wall is gone it
// is back on its usual track.
TEST_F(SmoothFollowTest, ComesInFrontOfAWallBetweenItAndItsTarget) {
    PhysicsWorld physics{world};
    GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({10, 4, 16}); // 4 behind the anchor, which faces +z
    // The wall fills z from 15.5 to 16.5 and is wide and tall enough that the camera can't see
    // round it. Without it the camera would stand at z = 11.28, on the far side.
    wall.addComponent<BoxCollider>()->setSize({30, 30, 1});
    follow->SetTarget(&anchor.transform());
    follow->rotationDamping = 1000;
    follow->heightDamping = 2;
    for (int i = 0; i < 30; ++i) world.step(0.02);
    const Vec3 p = cam.transform().position();
    EXPECT_GT(p.z, 16.5f) << "in front of the wall";
    EXPECT_NEAR(p.x, 10, 1e-3);
    EXPECT_NEAR(glm::dot(cam.transform().forward(), glm::normalize(anchor.transform().position() - p)), 1, 1e-4);

    world.destroy(wall);
    // With a height damping of 2 each frame closes 0.04 of the gap, and 0.96 to the power 200
    // leaves about 0.0003 of it, well inside the tolerance.
    for (int i = 0; i < 200; ++i) world.step(0.02);
    const Vec3 back = cam.transform().position();
    EXPECT_NEAR(back.z, 20 - 8.72f, 1e-2);
    EXPECT_NEAR(back.y, 2 + 5.39f, 1e-2);
}

TEST_F(SmoothFollowTest, SetTarHeardUpTheHierarchyKeepsTheScenesFraming) {
    GameObject& lens = world.createObject("Lens", &cam.transform());
    follow->distance = 4;
    follow->height = 1;
    // The message starts at the child and has to reach the component on its parent. It carries a
    // GameObject, while the component keeps that object's transform.
    ASSERT_TRUE(lens.sendMessageUpwards("SetTar", Ref<GameObject>(&anchor)));
    EXPECT_EQ(follow->target.get(), &anchor.transform());
    EXPECT_EQ(follow->distance, 4);
    EXPECT_EQ(follow->height, 1);
}

TEST_F(SmoothFollowTest, TurnsTheShortWayAndNotAtAllWithoutDamping) {
    cam.transform().setEulerAngles({0, 10, 0});
    follow->SetTarget(&anchor.transform());
    follow->rotationDamping = 25; // 0.5 of the way at 0.02 s a frame
    follow->heightDamping = 1000;
    world.step(0.02);
    EXPECT_NEAR(heading(), 5, 1e-2) << "10 deg to 0 deg goes down through 5, not up through 185";

    // A damping of 0 gives a factor of 0, so the heading stays at 5 although the anchor now faces
    // 120.
    follow->rotationDamping = 0;
    anchor.transform().setEulerAngles({0, 120, 0});
    for (int i = 0; i < 10; ++i) world.step(0.02);
    EXPECT_NEAR(heading(), 5, 1e-2);

    // Frozen game, frozen camera.
    follow->rotationDamping = 25;
    // The damping is back at 25, so only the zero time scale can be what holds the heading.
    Time::setTimeScale(0);
    world.step(0.02);
    EXPECT_NEAR(heading(), 5, 1e-2);
}

TEST_F(SmoothFollowTest, OneShotSwitches) {
    GameObject& t1 = world.createObject("T1");
    GameObject& t2 = world.createObject("T2");
    GameObject& t7 = world.createObject("T7");
    t1.transform().setPosition({0, 7, 0});
    follow->target1 = &t1.transform();
    follow->target2 = &t2.transform();
    follow->target7 = &t7.transform();
    follow->SetTarget(&anchor.transform());
    follow->heightDamping = 1000;
    follow->rotationDamping = 1000;

    // False is the request; the component answers it during its step and sets the switch back to
    // true.
    SmoothFollow::changecam1 = false;
    world.step(0.02);
    EXPECT_EQ(follow->target.get(), &t1.transform());
    EXPECT_FLOAT_EQ(follow->distance, 0.61f);
    EXPECT_FLOAT_EQ(follow->height, 0);
    EXPECT_TRUE(SmoothFollow::changecam1);
    EXPECT_NEAR(cam.transform().position().y, 7, 1e-3) << "at the target's own height";
    // The height is 0 in this framing, so the whole distance is the horizontal 0.61.
    EXPECT_NEAR(glm::distance(cam.transform().position(), t1.transform().position()), 0.61f, 1e-3);

    // Both requests are pending in the same frame. Both must be used up, or the losing one would
    // take the camera over a frame later.
    SmoothFollow::changecam2 = false;
    SmoothFollow::changecam7 = false;
    world.step(0.02);
    EXPECT_EQ(follow->target.get(), &t7.transform()) << "the highest request wins";
    EXPECT_FLOAT_EQ(follow->distance, 20.4f);
    EXPECT_FLOAT_EQ(follow->height, 13.4f);
    EXPECT_TRUE(SmoothFollow::changecam2 && SmoothFollow::changecam7);

    // A switch without a target stops the camera where it is.
    const Vec3 where = cam.transform().position();
    // This test assigns no target for this switch, so the request leaves the component with an
    // empty target. Moving t7, the target before it, then shows that the camera has let go of it.
    SmoothFollow::changecam9 = false;
    world.step(0.02);
    EXPECT_FALSE(follow->target);
    t7.transform().setPosition({50, 0, 50});
    world.step(0.02);
    EXPECT_EQ(cam.transform().position(), where);
}

TEST_F(SmoothFollowTest, StartCancelsRequestsLeftFromTheSceneBefore) {
    // The switch is static, so a request left at false outlives the scene that made it. It must
    // read true again after the step in which a new component starts.
    SmoothFollow::changecam3 = false;
    GameObject& other = world.createObject("Another Camera");
    other.addComponent<SmoothFollow>();
    world.step(0.02);
    EXPECT_TRUE(SmoothFollow::changecam3);
}

} // namespace zk
