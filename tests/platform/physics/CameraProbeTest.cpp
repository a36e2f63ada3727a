#include "PhysicsFixture.h"

#include "platform/physics/CameraProbe.h"

namespace zk::test {
namespace {

// The camera looks at the pivot from 10 units behind it (-z).
const Vec3 kPivot(0, 2, 0);
const Vec3 kWanted(0, 2, -10);

class CameraProbeTest : public PhysicsFixture {};

// Only what never moves stops the camera: a wall or a post, even one that only a corner of the
// near plane meets; not a body, a trigger, or an object a script moves about (a walker).
TEST_F(CameraProbeTest, TheCameraComesInFrontOfFixedGeometryOnly) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> make;
        Vec3 at;
        float distance; // from the pivot, where the camera stands
    };
    const CameraProbe probe;
    const float wallFace = 6 - 0.5f; // a box of depth 1 at z = -6
    const Case cases[] = {
        {"nothing", [](GameObject&) {}, Vec3(0, 0, 100), 10},
        {"a wall", [&](GameObject& o) { box(o, Vec3(20, 20, 1)); }, Vec3(0, 2, -6), wallFace - probe.radius},
        {"a post at the near plane's corner", [&](GameObject& o) { box(o, Vec3(0.2f, 20, 0.2f)); },
         Vec3(0.28f, 2, -6), 6 - 0.1f - probe.radius},
        {"a wall right behind the pivot", [&](GameObject& o) { box(o, Vec3(20, 20, 1)); }, Vec3(0, 2, -0.7f),
         probe.minDistance},
        {"a body", [&](GameObject& o) { box(o, Vec3(20, 20, 1)), body(o, 1, false); }, Vec3(0, 2, -6), 10},
        {"a trigger", [&](GameObject& o) { box(o, Vec3(20, 20, 1), true); }, Vec3(0, 2, -6), 10},
        {"a walker", [&](GameObject& o) { box(o, Vec3(20, 20, 1)); }, Vec3(0, 2, -60), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        GameObject& o = object("thing", c.at);
        c.make(o);
        if (std::string(c.what) == "a walker") {
            steps(1);
            o.transform().setPosition(Vec3(0, 2, -6)); // moved by a script: it walks, it is no wall
        }
        steps(1);
        CameraProbe p;
        const Vec3 at = p.place(kPivot, kWanted, 0.02f);
        EXPECT_NEAR(glm::distance(at, kPivot), c.distance, 1e-3f);
        EXPECT_NEAR(at.x, 0, 1e-5f) << "on the line from the pivot";
        EXPECT_NEAR(at.y, 2, 1e-5f);
        EXPECT_EQ(p.pulledIn(), c.distance < 10);
    }
}

// In at once when a wall comes between, back out at returnSpeed once it has gone, and exactly
// where it would stand once all the way out.
TEST_F(CameraProbeTest, TheCameraGoesBackOutSmoothlyOnceTheWayIsClear) {
    GameObject& wall = object("wall", Vec3(0, 2, -6));
    box(wall, Vec3(20, 20, 1));
    steps(1);
    CameraProbe p;
    const float in = 5.5f - p.radius;
    EXPECT_NEAR(glm::distance(p.place(kPivot, kWanted, 0.1f), kPivot), in, 1e-3f);
    world.destroy(wall);
    steps(1);
    float expected = in;
    for (int frame = 0; frame < 20; ++frame) {
        expected = std::min(10.0f, expected + p.returnSpeed * 0.1f);
        const Vec3 at = p.place(kPivot, kWanted, 0.1f);
        EXPECT_NEAR(glm::distance(at, kPivot), expected, 1e-3f) << frame;
    }
    EXPECT_FALSE(p.pulledIn());
    EXPECT_EQ(p.place(kPivot, kWanted, 0.1f), kWanted);
    // A frozen game holds it where it is.
    box(object("wall", Vec3(0, 2, -6)), Vec3(20, 20, 1));
    steps(1);
    p.place(kPivot, kWanted, 0.1f);
    world.clear();
    steps(1);
    EXPECT_NEAR(glm::distance(p.place(kPivot, kWanted, 0), kPivot), in, 1e-3f);
}

} // namespace
} // namespace zk::test
