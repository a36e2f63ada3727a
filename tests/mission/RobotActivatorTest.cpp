/*
 * Walks tagged objects through a trigger zone in a physics world and checks that only the player
 * wakes the sleeping robot, raises the static counter and makes the zone vanish.
 */
#include "mission/RobotActivator.h"

#include "mission/CustomContoller.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace zk {

TEST(RobotActivatorTest, ThePlayerWakesEachRobotOnceOtherTagsNothing) {
    Time::reset();
    LogCapture log;
    World world;
    PhysicsWorld physics(world);
    CustomContoller::robotActivatorCount = 2;

    GameObject& sleeper = world.createObject("SleepingRobot");
    sleeper.setActive(false);
    GameObject& zone = world.createObject("RobotTrigger");
    zone.addComponent<BoxCollider>()->setTrigger(true);
    zone.addComponent<RobotActivator>()->robot = &sleeper;
    const Ref<GameObject> zoneRef(&zone);

    auto walkThrough = [&](const char* tag) {
        GameObject& walker = world.createObject(tag);
        walker.setTag(tag);
        // Two colliders of one object entering in the same step.
        walker.addComponent<SphereCollider>()->setRadius(0.3f);
        walker.addComponent<SphereCollider>()->setRadius(0.4f);
        walker.transform().setPosition({-3, 0, 0});
        // Moves from x = -3 to x = 3 in steps of 0.2, with a world step at each, so the walker
        // enters the zone gradually instead of jumping over it.
        for (int i = 0; i <= 30; ++i) {
            walker.transform().setPosition({-3 + 0.2f * static_cast<float>(i), 0, 0});
            world.step(0.02);
        }
    };

    walkThrough("Enemy");
    EXPECT_EQ(CustomContoller::robotActivatorCount, 2);
    EXPECT_FALSE(sleeper.activeSelf());
    EXPECT_TRUE(zoneRef);

    walkThrough("Player");
    // Two colliders enter, yet the count goes from 2 to 3 and not to 4.
    EXPECT_EQ(CustomContoller::robotActivatorCount, 3);
    EXPECT_TRUE(sleeper.activeSelf());
    EXPECT_FALSE(zoneRef) << "the trigger removes itself";
    EXPECT_EQ(log.count("CustomContoller.robotActivatorCount3"), 1);
}

} // namespace zk
