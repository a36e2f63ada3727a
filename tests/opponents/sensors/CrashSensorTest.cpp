#include "combat/PlayerHealthSystem.h"
#include "controllers/TimeController.h"
#include "opponents/sensors/bottomRaycast.h"
#include "opponents/sensors/leftRaycast.h"
#include "opponents/sensors/rightRaycast.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

enum class Side { Bottom, Left, Right };

class CrashSensorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        build();
    }

    // The game manager with full health, a helicopter with one sensor on it, and the
    // explosion template.
    void build() {
        world.clear();
        TimeController::heliIsCrashed = false;
        health = world.createObject("GameManager").addComponent<PlayerHealthSystem>();
        health->setEnabled(false); // only its Life is looked at here
        heli = &world.createObject("heli");
        heli->transform().setPosition({0, 20, 0});
    }
    // A sensor on `carrier` (the helicopter unless given) that watches the helicopter.
    CrashSensor& sensor(Side side, GameObject* carrier = nullptr) {
        GameObject& on = carrier ? *carrier : *heli;
        CrashSensor* s = nullptr;
        switch (side) {
        case Side::Bottom: s = on.addComponent<bottomRaycast>(); break;
        case Side::Left: s = on.addComponent<leftRaycast>(); break;
        case Side::Right: s = on.addComponent<rightRaycast>(); break;
        }
        s->heli = heli;
        s->Effect.root = &explosion;
        return *s;
    }
    // A half-unit cube tagged `tag`, its near face `offset` from the helicopter along the
    // offset's direction.
    GameObject& obstacle(const char* tag, const Vec3& offset) {
        GameObject& o = world.createObject("obstacle");
        o.setTag(tag);
        o.transform().setPosition(Vec3(0, 20, 0) + offset + glm::normalize(offset) * 0.25f);
        o.addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
        return o;
    }
    std::vector<GameObject*> clones() const {
        std::vector<GameObject*> out;
        for (GameObject* r : world.roots())
            if (r->name() == "Explosion(Clone)") out.push_back(r);
        return out;
    }

    LogCapture quiet; // the health system says hello each time it is enabled
    World world;
    PhysicsWorld physics{world};
    GameObject& explosion = world.createTemplateObject("Explosion");
    PlayerHealthSystem* health = nullptr;
    GameObject* heli = nullptr;
};

TEST_F(CrashSensorTest, ObstaclesAndEnemiesInRangeKillThePlayerAndBlowTheVehicleUp) {
    struct Case {
        Side side;
        Vec3 offset;
        const char* tag;
        bool crash;
    };
    const Case cases[] = {
        {Side::Bottom, {0, -2.5f, 0}, "crash", true},   {Side::Bottom, {0, -3.5f, 0}, "crash", false},
        {Side::Bottom, {0, -2.5f, 0}, "Enemy", true},   {Side::Bottom, {0, -0.6f, 0}, "Untagged", false},
        {Side::Bottom, {0, -1, 0}, "Player", false},    {Side::Left, {-6.5f, 0, 0}, "crash", true},
        {Side::Left, {-7.5f, 0, 0}, "crash", false},    {Side::Left, {6.5f, 0, 0}, "crash", false},
        {Side::Right, {6.5f, 0, 0}, "Enemy", true},     {Side::Right, {7.5f, 0, 0}, "Enemy", false},
        {Side::Right, {0, -2.5f, 0}, "crash", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "side " << static_cast<int>(c.side) << ", " << c.tag << " at "
                                          << c.offset.x << ", " << c.offset.y);
        build();
        heli->transform().setEulerAngles({0, 30, 0}); // the sensors' axes turn with the vehicle
        obstacle(c.tag, Quat(quatFromEuler({0, 30, 0})) * c.offset);
        sensor(c.side);
        Ref<GameObject> vehicle(heli);
        world.step(0.02);
        EXPECT_EQ(health->Life, c.crash ? 0.0f : 1.0f);
        EXPECT_EQ(static_cast<bool>(vehicle), !c.crash);
        EXPECT_EQ(TimeController::heliIsCrashed, c.crash);
        const auto wrecks = clones();
        ASSERT_EQ(wrecks.size(), c.crash ? 1u : 0u);
        if (c.crash) {
            EXPECT_NEAR(glm::length(wrecks[0]->transform().position() - Vec3(0, 20, 0)), 0, 1e-5f);
        }
    }
}

TEST_F(CrashSensorTest, TheRayOffsetStaysInWorldAxesWhenTheVehicleTurns) {
    heli->transform().setEulerAngles({0, 90, 0});
    CrashSensor& s = sensor(Side::Bottom);
    s.frontoffSets = {0, 0, 2};
    // Had the offset turned with the vehicle, the ray would start at x = 2 and miss.
    obstacle("crash", {0, -2.5f, 0}).transform().setPosition({0, 17.25f, 2});
    world.step(0.02);
    EXPECT_EQ(health->Life, 0.0f);
}

TEST_F(CrashSensorTest, TheKillRepeatsWhileTheRayMeetsTheObstacleButTheVehicleBlowsUpOnce) {
    // The sensors sit on a frame that outlives the vehicle.
    GameObject& frame = world.createObject("frame");
    frame.transform().setPosition({0, 20, 0});
    sensor(Side::Bottom, &frame);
    sensor(Side::Left, &frame);
    obstacle("crash", {0, -1, 0});
    obstacle("Enemy", {-1, 0, 0});
    world.step(0.02);
    EXPECT_EQ(clones().size(), 1u) << "two sensors in one frame, one explosion";
    health->Life = 0.5f;
    world.step(0.02);
    EXPECT_EQ(health->Life, 0.0f);
    EXPECT_EQ(clones().size(), 1u);
}

TEST_F(CrashSensorTest, DeadWrecksTheVehicleIntoATumblingExplosion) {
    auto* body = heli->addComponent<Rigidbody>();
    body->useGravity = false;
    body->setVelocity({3, 0, 4});
    explosion.addComponent<Rigidbody>()->useGravity = false;
    explosion.addComponent<BoxCollider>();
    // On a frame of its own, so that the sensor outlives the vehicle.
    GameObject& frame = world.createObject("frame");
    CrashSensor& s = sensor(Side::Bottom, &frame);
    Ref<GameObject> vehicle(heli);
    s.Dead();
    world.step(0.02);
    EXPECT_FALSE(vehicle);
    EXPECT_TRUE(TimeController::heliIsCrashed);
    TimeController::heliIsCrashed = false;
    const auto wrecks = clones();
    ASSERT_EQ(wrecks.size(), 1u);
    auto* wreck = wrecks[0]->getComponent<Rigidbody>();
    EXPECT_NEAR(glm::length(wreck->velocity() - Vec3(3, 0, 4)), 0, 1e-3f);
    EXPECT_GT(glm::length(wreck->angularVelocity()), 0) << "it tumbles";

    s.Dead(); // nothing left to wreck
    world.step(0.02);
    EXPECT_EQ(clones().size(), 1u);
    EXPECT_FALSE(TimeController::heliIsCrashed) << "no second crash";
}

} // namespace
} // namespace zk
