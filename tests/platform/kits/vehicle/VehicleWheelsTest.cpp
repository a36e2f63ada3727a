/*
 * Lets a car settle on a floor, then checks that each wheel model has the position and rotation of
 * the physics wheel with the same index.
 */
#include "platform/physics/PhysicsFixture.h"

#include "platform/kits/vehicle/VehicleWheels.h"
#include "platform/physics/VehicleBody.h"

namespace zk::test {
namespace {

class VehicleWheelsTest : public PhysicsFixture {};

TEST_F(VehicleWheelsTest, WheelModelsFollowTheBodysWheelsOnceTheVehicleIsBuilt) {
    floor(100);
    GameObject& car = object("car", Vec3(0, 1.2f, 0));
    box(car, Vec3(1.8f, 0.6f, 4));
    body(car, 800);
    auto* v = car.addComponent<VehicleBody>();
    auto* wheels = car.addComponent<VehicleWheels>();
    std::vector<GameObject*> models;
    for (int i = 0; i < 4; ++i) {
        GameObject& w = object("wheel", Vec3(0), &car.transform());
        // The models start at the anchors, so the drop checked below can only come from following
        // the suspension.
        w.transform().setLocalPosition(v->wheelPositions[static_cast<std::size_t>(i)]);
        wheels->wheels.emplace_back(&w.transform());
        models.push_back(&w);
    }
    wheels->wheels.emplace_back(); // an empty slot past the body's wheels changes nothing

    steps(60);
    ASSERT_TRUE(v->isReady());
    for (int i = 0; i < 4; ++i) {
        const Transform& t = models[static_cast<std::size_t>(i)]->transform();
        EXPECT_LT(glm::length(t.position() - v->wheelPosition(i)), 1e-4f) << i;
        // The sign of a quaternion does not change its rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), v->wheelRotation(i))), 1, 1e-4f) << i;
        // Resting on the floor: the wheel hangs below its anchor by the suspension.
        EXPECT_LT(t.localPosition().y, -0.1f) << i;
        // A wheel standing on the floor has its centre one radius above it.
        EXPECT_NEAR(t.position().y, v->wheelRadius, 0.05f) << i;
    }
}

} // namespace
} // namespace zk::test
