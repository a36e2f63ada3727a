/*
 * Loads a scene from JSON text and checks that the named component types and fields turn into
 * working physics. The counts prove that the components joined the physics world; the steps and
 * rays that follow prove that the field values took effect, since each expected position or
 * distance follows from the numbers in the text.
 */
#include "PhysicsFixture.h"

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/VehicleBody.h"
#include "platform/scene/SceneLoader.h"

namespace zk::test {
namespace {

class PhysicsSceneTest : public PhysicsFixture {};

// Designers write these names in scene files.
TEST_F(PhysicsSceneTest, ASceneFileBuildsColliderBodiesAndVehicles) {
    // The loader finds component types by name, so they must be registered before the text is
    // loaded.
    registerPhysicsTypes();
    TypeRegistry::add(ContactLog::staticType());
    SceneLoader loader("");
    loader.loadSceneFromString(world, R"({"objects": [
        {"name": "floor", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
        {"name": "zone", "transform": {"position": [0, 2, 0]},
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "layer": 2, "size": [4, 1, 4]}},
                        {"type": "ContactLog"}]},
        {"name": "ball", "transform": {"position": [0, 6, 0]},
         "components": [{"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0.25, 0]}},
                        {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.1, "freezeRotationX": true}}]},
        {"name": "pill", "transform": {"position": [5, 1, 0]},
         "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 3, "direction": 0}}]},
        {"name": "car", "transform": {"position": [-10, 1, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [1.8, 0.6, 4], "center": [0, 0.3, 0]}},
                        {"type": "Rigidbody", "fields": {"mass": 800}},
                        {"type": "VehicleBody", "fields": {"wheelRadius": 0.35, "frontWheelDrive": true}}]}
    ]})",
                               "physics.json");
    EXPECT_EQ(physics.colliderCount(), 5u);
    EXPECT_EQ(physics.bodyCount(), 2u);
    steps(100);
    GameObject& ball = *world.find("ball");
    // Radius 0.25 with the centre raised by 0.25 puts the sphere's lowest point at the object's
    // origin, so at rest the origin is at y = 0. On its way down from 6 it crosses the zone, hence
    // one enter and one exit.
    EXPECT_NEAR(ball.transform().position().y, 0, 0.05f) << "the sphere sits on its offset centre";
    EXPECT_EQ(ball.getComponent<Rigidbody>()->mass, 3);
    EXPECT_EQ(world.find("zone")->getComponent<ContactLog>()->events, (Strings{"enter ball", "exit ball"}));
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast(Ray{Vec3(5, 1, -5), Vec3(0, 0, 1)}, 10, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    const Ray down{Vec3(0, 5, 0), Vec3(0, -1, 0)};
    // From y = 5 the ray ends at 1.6: inside the zone, which spans 1.5 to 2.5, but short of the
    // ball and the floor. The layer mask alone therefore decides between a miss and a hit.
    EXPECT_FALSE(Physics::raycast(down, 3.4f, Physics::DefaultRaycastLayers, true)) << "the zone is Ignore Raycast";
    EXPECT_TRUE(Physics::raycast(down, 3.4f, Physics::AllLayers, true));
    auto& car = *world.find("car")->getComponent<VehicleBody>();
    EXPECT_TRUE(car.isReady());
    EXPECT_TRUE(car.wheelGrounded(3));
}

} // namespace
} // namespace zk::test
