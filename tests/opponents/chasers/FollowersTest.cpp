/*
 * Steps a bare World by hand and checks how chasing walkers, a dying animal and the timed clean-up
 * components react. Each test puts components on plain objects, runs a few frames, then reads back
 * agent speed, animator parameters, transforms or whether an object still exists. Table-driven
 * tests clear the world at the start of each case, so that no earlier target or walker is found
 * again. Static state such as the clock and the game counters lies outside the world and is set
 * separately where a test depends on it.
 */
#include "combat/PlayerHealthSystem.h"
#include "controllers/TimeController.h"
#include "opponents/chasers/AnimalController.h"
#include "opponents/chasers/FollowPlayer.h"
#include "opponents/chasers/Tutorial.h"
#include "opponents/projectiles/destroy.h"
#include "opponents/projectiles/destroyAnimal.h"
#include "opponents/chasers/lookAtPlayer.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zk {
namespace {

constexpr double kDt = 0.02;

// The one state loops and no transitions are declared, so the tests can watch the parameters
// alone. All three that the tests read must be declared here.
constexpr const char* kWalker = R"({
  "defaultState": "Idle",
  "parameters": { "Attacking": false, "canidle": true, "isRunning": false },
  "states": [ { "name": "Idle", "tag": "idle", "length": 1.0, "loop": true } ]
})";

class FollowersTest : public ::testing::Test {
protected:
    // The clock and the controller registry are static, so both are prepared before a test builds
    // its first walker, which refers to the controller by this name.
    void SetUp() override {
        Time::reset();
        AnimationSystem::addController("test-walker", AnimatorController::parse(kWalker, "test-walker"));
    }

    // A walker at the origin facing +Z; no navigation mesh here, so it stays where it is put.
    template <class W> W& walker(float stoppingDistance) {
        GameObject& o = world.createObject("Walker");
        o.addComponent<NavMeshAgent>()->setStoppingDistance(stoppingDistance);
        o.addComponent<Animator>()->controller = "test-walker";
        return *o.addComponent<W>();
    }
    // The default tag keeps an object out of a search for "Player"; a test that wants lookAtPlayer
    // to find it must pass that tag.
    GameObject& object(const std::string& name, const Vec3& at, const char* tag = "Untagged") {
        GameObject& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        return o;
    }
    static Animator& animator(Component& c) { return *c.getComponent<Animator>(); }
    // This is the speed set on the agent, not distance covered, so it can be checked although the
    // walkers stay put.
    static float speed(Component& c) { return c.getComponent<NavMeshAgent>()->speed(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }

    World world;
};

TEST_F(FollowersTest, ChasersRunWhenAHundredUnitsOrMoreBehind) {
    struct Case {
        float distance, speed;
    };
    // The walkers stand at the origin, so z is the distance. 100 is the boundary and already
    // counts as far: 100 gives 20, while 99 gives 10.
    const Case cases[] = {{120, 20}, {100, 20}, {99, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.distance << " units");
        world.clear();
        FollowPlayer& follower = walker<FollowPlayer>(2);
        // The follower is handed its target directly, while the chaser gets none and has to find
        // the tagged robot, which is created only after it.
        follower.player = &object("Anyone", {0, 0, c.distance});
        lookAtPlayer& chaser = walker<lookAtPlayer>(2);
        object("Robot", {0, 0, c.distance}, "Player");
        frames(1);
        EXPECT_EQ(speed(follower), c.speed);
        EXPECT_EQ(speed(chaser), c.speed);
    }
}

TEST_F(FollowersTest, TheArrivalAnimationIsSetOncePerArrivalAndTheLeavingOneEveryFrame) {
    struct Case {
        const char* walker;
        const char* arrived; // the parameter set on arrival, cleared while away
        bool arrivedValue;
        std::function<Behaviour&(GameObject& goal)> make;
    };
    const Case cases[] = {
        {"FollowPlayer", "Attacking", true,
         [&](GameObject& goal) -> Behaviour& {
             auto& w = walker<FollowPlayer>(3);
             w.player = &goal;
             return w;
         }},
        {"Tutorial", "Attacking", true,
         [&](GameObject& goal) -> Behaviour& {
             auto& w = walker<Tutorial>(3);
             w.target = &goal;
             return w;
         }},
        {"lookAtPlayer", "isRunning", false,
         [&](GameObject& goal) -> Behaviour& {
             goal.setTag("Player");
             return walker<lookAtPlayer>(3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walker);
        world.clear();
        // With a stopping distance of 3, the goal at 2 counts as arrived, at 8 as away and at 1 as
        // arrived again.
        GameObject& goal = object("Goal", {0, 0, 2});
        Behaviour& w = c.make(goal);
        Animator& a = animator(w);
        a.setBool("canidle", true);
        frames(1);
        EXPECT_EQ(a.getBool(c.arrived), c.arrivedValue) << "arrived";
        if (std::string(c.walker) == "Tutorial") {
            EXPECT_FALSE(a.getBool("canidle"));
        }
        // Overwriting the parameter exposes a repeated write: for FollowPlayer, Attacking goes
        // from true to false here and must still be false after the next frame.
        a.setBool(c.arrived, !c.arrivedValue);
        frames(1);
        EXPECT_EQ(a.getBool(c.arrived), !c.arrivedValue) << "set once, not again while there";
        goal.transform().setPosition({0, 0, 8});
        frames(1);
        EXPECT_EQ(a.getBool(c.arrived), !c.arrivedValue) << "left";
        // The arrived value is put back while the goal is 8 units off, so only a fresh write by
        // the walker can clear it again.
        a.setBool(c.arrived, c.arrivedValue);
        frames(1);
        EXPECT_EQ(a.getBool(c.arrived), !c.arrivedValue) << "cleared every frame while away";
        // Leaving must have re-armed the one-time write, or this second arrival would keep the
        // away value.
        goal.transform().setPosition({0, 0, 1});
        frames(1);
        EXPECT_EQ(a.getBool(c.arrived), c.arrivedValue) << "arrived again";
    }
}

TEST_F(FollowersTest, AChaserFacesThePlayerOnlyWhenArrivedAndMoreThanTenUnitsOff) {
    struct Case {
        Vec3 player;
        bool turns;
    };
    // The stopping distance is 20. At 8 the chaser has arrived but is too close to turn; (12, 5,
    // 0) is 13 away, so it turns, height included, to about (0.92, 0.38, 0); at 30 it has not
    // arrived.
    const Case cases[] = {{{8, 0, 0}, false}, {{12, 5, 0}, true}, {{30, 0, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "player at " << c.player.x << ", " << c.player.y);
        world.clear();
        lookAtPlayer& chaser = walker<lookAtPlayer>(20);
        object("Robot", c.player, "Player");
        frames(1);
        const Vec3 expected = c.turns ? glm::normalize(c.player) : Vec3(0, 0, 1);
        EXPECT_NEAR(glm::distance(chaser.transform().forward(), expected), 0, 1e-5f);
    }
}

TEST_F(FollowersTest, AChaserKeepsToASwitchedOffFormUntilItIsGone) {
    lookAtPlayer& chaser = walker<lookAtPlayer>(2);
    GameObject& robot = object("Robot", {0, 0, 150}, "Player");
    GameObject& car = object("Car", {0, 0, 50}, "Player");
    // Speed tells which target is followed: the robot at 150 gives 20, the car at 50 gives 10.
    // With the car off, the robot is the one picked first.
    car.setActive(false);
    frames(1);
    EXPECT_EQ(speed(chaser), 20) << "after the robot, 150 units off";
    robot.setActive(false);
    car.setActive(true);
    frames(3);
    EXPECT_EQ(speed(chaser), 20) << "still after the robot's last place";
    // Switching the robot off did not release it as the target; destroying it does, and the chaser
    // then takes the car.
    world.destroy(robot);
    frames(2);
    EXPECT_EQ(speed(chaser), 10) << "the car, 50 units off";
}

TEST_F(FollowersTest, AnAnimalDiesAtZeroLivesOnceRefillingTheBloodLevel) {
    struct Case {
        int lives;
        bool dies;
    };
    const Case cases[] = {{1, false}, {0, true}, {-9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lives << " lives");
        world.clear();
        // These statics survive world.clear(), so each case sets them again; the expected 5 and
        // 0.9 hold only from these starting values.
        TimeController::animalCounter = 4;
        PlayerHealthSystem::bloodLife = 0.5f;
        GameObject& manager = object("GameManager", {0, 0, 0});
        GameObject& deer = object("Deer", {3, 0, 7}, "animal");
        deer.transform().setEulerAngles({0, 45, 0});
        auto* animal = deer.addComponent<AnimalController>();
        animal->lives = c.lives;
        animal->dieEffect.root = &world.createTemplateObject("Meat");
        Ref<GameObject> alive(&deer);
        // Running past the death shows that it happens once: a repeat would push the counter
        // beyond 5 or add a second effect under the manager.
        frames(3);
        EXPECT_EQ(!alive, c.dies);
        EXPECT_EQ(TimeController::animalCounter, c.dies ? 5 : 4);
        EXPECT_FLOAT_EQ(PlayerHealthSystem::bloodLife, c.dies ? 0.9f : 0.5f);
        // Stops the test on a wrong count, because the first child is read just below.
        ASSERT_EQ(manager.transform().childCount(), c.dies ? 1 : 0);
        if (c.dies) {
            const Transform& effect = *manager.transform().child(0);
            EXPECT_NEAR(glm::distance(effect.position(), Vec3(3, 0, 7)), 0, 1e-5f);
            EXPECT_NEAR(effect.eulerAngles().y, 45, 1e-3f);
        }
    }
}

TEST_F(FollowersTest, CleanUpComesAfterThreeSecondsOrTheDesignersTime) {
    struct Case {
        // A negative value is only a marker that selects the component and is never passed on as a
        // time.
        float destroyTime; // negative: the fixed `destroy`
        float lifetime;
    };
    const Case cases[] = {{-1, 3}, {1.5f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lifetime " << c.lifetime);
        world.clear();
        Time::reset();
        GameObject& o = world.createObject("Corpse");
        if (c.destroyTime < 0) o.addComponent<destroy>();
        else o.addComponent<destroyAnimal>()->destroyTime = c.destroyTime;
        Ref<GameObject> corpse(&o);
        // For 3 seconds this is 12 frames: after 11 of them, at 2.75 s, the object must still
        // exist. Two more steps reach 3.25 s, one frame beyond the due time, and it must be gone.
        // A step of 0.25 is exact in binary, so the sums do not drift.
        const int frameCount = static_cast<int>(c.lifetime / 0.25);
        for (int i = 0; i < frameCount - 1; ++i) world.step(0.25);
        EXPECT_TRUE(corpse);
        world.step(0.25);
        world.step(0.25);
        EXPECT_FALSE(corpse);
    }
}

} // namespace
} // namespace zk
