/*
 * Drives a four-wheeled car over a flat floor and checks its heading, speed and wheel poses. Each
 * run first lets the springs settle for one second, then applies engine force and steering for
 * three, then brakes for four; the later checks measure against the settled position.
 */
#include "PhysicsFixture.h"

#include "platform/physics/VehicleBody.h"

namespace zk::test {
namespace {

class VehicleBodyTest : public PhysicsFixture {
protected:
    // Also lays the floor, since world.clear() between runs removes it. The collider's underside
    // is level with the object's origin, which leaves the room below to the wheels.
    VehicleBody& car() {
        floor(200);
        GameObject& c = object("car", Vec3(0, 1, 0));
        box(c, Vec3(1.8f, 0.6f, 4)).setCenter(Vec3(0, 0.3f, 0));
        body(c, 800);
        return *c.addComponent<VehicleBody>();
    }
};

TEST_F(VehicleBodyTest, DrivesForwardUnderEngineForceAndTurnsWithSteering) {
    struct Case {
        float steering;
        int side; // where it ends up along X: 0 straight on, 1 to the right, -1 to the left
    };
    for (const Case c : {Case{0, 0}, Case{5, 1}, Case{-5, -1}}) {
        SCOPED_TRACE(c.steering);
        world.clear();
        VehicleBody& v = car();
        steps(50); // settles on its springs
        ASSERT_TRUE(v.isReady());
        ASSERT_EQ(v.wheelCount(), 4);
        for (int w = 0; w < 4; ++w) EXPECT_TRUE(v.wheelGrounded(w)) << "wheel " << w;
        const Vec3 rest = v.transform().position();
        EXPECT_NEAR(v.speedKmh(), 0, 0.5f);

        v.setEngineForce(2000);
        v.setSteering(c.steering);
        steps(150);
        const Vec3 p = v.transform().position();
        EXPECT_GT(p.z - rest.z, 10) << "forward is +Z";
        EXPECT_GT(v.speedKmh(), 15);
        // Signed, so that a left turn comes out negative: 340 degrees counts as -20.
        const float yaw = deltaAngle(0, v.transform().eulerAngles().y);
        if (c.side == 0) {
            EXPECT_NEAR(p.x, rest.x, 0.2f);
            EXPECT_NEAR(yaw, 0, 1);
        } else {
            EXPECT_GT(p.x * static_cast<float>(c.side), 2);
            EXPECT_GT(yaw * static_cast<float>(c.side), 20) << "heading turned the same way";
        }
        // Front wheels show the steering; wheel visuals sit under the chassis.
        const Vec3 axle = glm::inverse(v.transform().rotation()) * (v.wheelRotation(0) * Vec3(1, 0, 0));
        EXPECT_NEAR(std::atan2(-axle.z, axle.x) * kRad2Deg, c.steering, 0.5f);
        EXPECT_LT(v.wheelPosition(0).y, p.y);

        v.setEngineForce(0);
        v.setBrake(100);
        steps(200);
        EXPECT_NEAR(v.speedKmh(), 0, 1) << "brakes stop it";
    }
}

} // namespace
} // namespace zk::test
