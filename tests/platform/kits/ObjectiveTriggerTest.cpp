/*
 * Steps a small physics world by hand to check when an ObjectiveTrigger raises onReached. Each
 * test builds its scene, moves, shows or destroys objects, steps the world so the change can take
 * effect, and then compares one counter that the fixture keeps for its goals.
 */
#include "platform/kits/ObjectiveTrigger.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiEvent.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

// A goal placed in a scene: reached once, by whoever has the tag walking in, or by the watched
// target going; not while it is switched off.
class ObjectiveTriggerTest : public ::testing::Test {
protected:
    void SetUp() override { Time::reset(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(0.02);
    }
    ObjectiveTrigger& goal(GameObject& o) {
        auto* t = o.addComponent<ObjectiveTrigger>();
        // The callback captures the fixture, so goals made in one test add to the same counter.
        // With two goals in the scene, a total of 1 means that just one raise happened.
        t->onReached.add([this] { ++reached; });
        return *t;
    }
    GameObject& walker(const char* tag, Vec3 at) {
        GameObject& w = world.createObject(tag);
        w.setTag(tag);
        w.transform().setPosition(at);
        w.addComponent<BoxCollider>()->setSize(Vec3(1));
        return w;
    }

    World world;
    PhysicsWorld physics{world};
    int reached = 0;
};

TEST_F(ObjectiveTriggerTest, TheTaggedWalkerReachesThePlaceOnce) {
    GameObject& place = world.createObject("Doorway");
    auto* zone = place.addComponent<BoxCollider>();
    zone->setSize(Vec3(4));
    zone->setTrigger(true);
    goal(place).enteredBy = "Player";
    place.setActive(false);
    GameObject& zombie = walker("Enemy", {10, 0, 0});
    GameObject& boy = walker("Player", {-10, 0, 0});
    steps(2);
    boy.transform().setPosition({0, 0, 0});
    steps(2);
    EXPECT_EQ(reached, 0) << "not there yet: the place is hidden";
    // He leaves before the place is shown, so the next check is about the enemy alone.
    boy.transform().setPosition({-10, 0, 0});
    place.setActive(true);
    zombie.transform().setPosition({0, 0, 0});
    steps(2);
    EXPECT_EQ(reached, 0) << "not for another tag";
    // Two full visits. The zone spans -2 to 2 and the walker at -10 spans -10.5 to -9.5, so he is
    // clear of it between them; a goal that fired on each entry would count 2.
    for (int i = 0; i < 2; ++i) {
        boy.transform().setPosition({0, 0, 0});
        steps(2);
        boy.transform().setPosition({-10, 0, 0});
        steps(2);
    }
    EXPECT_EQ(reached, 1);
}

TEST_F(ObjectiveTriggerTest, TheWatchedTargetGoingReachesIt) {
    GameObject& king = world.createObject("GraveKing");
    GameObject& place = world.createObject("Objective");
    ObjectiveTrigger& t = goal(place);
    t.watched = &king;
    // A second goal with no target: a null target must not be taken for one that has gone.
    GameObject& unset = world.createObject("Unset");
    goal(unset);
    steps(3);
    EXPECT_EQ(reached, 0);
    world.destroy(king);
    steps(3);
    EXPECT_EQ(reached, 1) << "the one watching; one that watches nothing never goes off";
    EXPECT_TRUE(t.reached);
}

} // namespace
} // namespace zk
