/*
 * Drives a ground car and a flying car with queued key presses and checks where they end up, then
 * checks the text of a frame time display. Keys go in through hold, and frames then starts an
 * input frame before each world step so that the controllers can read them. Input is shared static
 * state, so TearDown resets it for the next test.
 */
#include "platform/physics/PhysicsFixture.h"

#include "platform/input/Input.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/vehicle/CarController.h"
#include "platform/kits/vehicle/DrivingControls.h"
#include "platform/kits/vehicle/FlyingCarController.h"
#include "platform/physics/VehicleBody.h"

namespace zk::test {
namespace {

class VehicleKitTest : public PhysicsFixture {
protected:
    void TearDown() override { Input::reset(); }
    // A key stays down over any number of frames until it is queued again with false.
    void hold(Key k, bool down) {
        Input::queueKey(k, down);
    }
    // At 0.02 s a step, 50 frames make one second.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::beginFrame();
            world.step(0.02);
        }
    }
    GameObject& car() {
        floor(300);
        GameObject& c = object("car", Vec3(0, 1, 0));
        box(c, Vec3(1.8f, 0.6f, 4)).setCenter(Vec3(0, 0.3f, 0));
        body(c, 800);
        c.addComponent<VehicleBody>();
        c.addComponent<CarController>();
        // The controls sit on an object of their own and are given no reference to the car.
        world.createObject("carCanvas").addComponent<DrivingControls>();
        return c;
    }
};

TEST_F(VehicleKitTest, TheCarAcceleratesAndSteersOnAFlatPlane) {
    GameObject& c = car();
    GameObject& camera = world.createObject("carCamera");
    auto* follow = camera.addComponent<CarCamera>();
    follow->target = &c.transform();
    // The car is created above the floor; one second lets it settle before its rest position is
    // taken.
    frames(50);
    const Vec3 rest = c.transform().position();

    hold(Key::W, true);
    frames(150);
    const Vec3 ahead = c.transform().position();
    EXPECT_GT(ahead.z - rest.z, 10) << "the accelerator drives forward";
    EXPECT_GT(c.getComponent<VehicleBody>()->speedKmh(), 15);
    EXPECT_LT(std::fabs(ahead.x - rest.x), 1.0f);
    EXPECT_LT(glm::length(camera.transform().position() - (ahead + Vec3(0, 3.2f, -8))), 4.0f)
        << "the car camera stays behind and above";

    hold(Key::D, true);
    frames(25); // half a second: a quarter turn at most
    // The signed difference from 0 makes a left turn negative, where a raw angle could read as
    // nearly 360.
    const float yaw = deltaAngle(0, c.transform().eulerAngles().y);
    EXPECT_GT(yaw, 10) << "steering right turns towards +X";
    EXPECT_LT(yaw, 120);
    EXPECT_GT(c.transform().position().x, ahead.x + 0.5f);

    hold(Key::W, false);
    hold(Key::D, false);
    hold(Key::S, true); // brakes
    frames(150);
    EXPECT_LT(c.getComponent<VehicleBody>()->speedKmh(), 5);
}

TEST_F(VehicleKitTest, FlyingCarClimbsFliesAndTurns) {
    GameObject& fly = object("flyingCar", Vec3(0, 5, 0));
    auto* f = fly.addComponent<FlyingCarController>();
    hold(Key::W, true);
    hold(Key::Space, true);
    frames(50); // one second
    // It set out from z 0, so after one second the distance flown equals the speed.
    EXPECT_NEAR(fly.transform().position().z, f->speed, 0.5f);
    EXPECT_NEAR(fly.transform().position().y, 5 + f->climbSpeed, 0.5f);
    hold(Key::W, false);
    hold(Key::Space, false);
    hold(Key::A, true);
    frames(50);
    EXPECT_NEAR(deltaAngle(0, fly.transform().eulerAngles().y), -f->turnSpeed, 2) << "A turns left";
    hold(Key::A, false);
    hold(Key::LeftShift, true);
    // Ten seconds of descent, long enough to reach the lowest height and be held there.
    frames(500);
    EXPECT_NEAR(fly.transform().position().y, f->minHeight, 1e-3f) << "never below the floor height";
}

} // namespace
} // namespace zk::test

#include "platform/kits/hud/FrameTimeDisplay.h"

namespace zk::test {
TEST(FrameTimeDisplay, FormatsMillisecondsAndRate) {
    EXPECT_EQ(FrameTimeDisplay::format(1.0f / 60), "16.7 ms (60 fps)");
    EXPECT_EQ(FrameTimeDisplay::format(0.05f), "50.0 ms (20 fps)");
    // A frame time of zero reads as 0 fps; the rate is not divided out.
    EXPECT_EQ(FrameTimeDisplay::format(0), "0.0 ms (0 fps)");
}
} // namespace zk::test
