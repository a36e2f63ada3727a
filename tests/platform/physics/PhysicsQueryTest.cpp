/*
 * Checks physics queries against small scenes whose answers can be worked out by hand. A test
 * places objects with the fixture's helpers, changes them, brings the physics up to date with a
 * step or Physics::syncTransforms, and compares the reported hit with the expected object and
 * distance. Some case tables clear the world for each case, while others carry collider or input
 * state from one case to the next, so their order matters. The last test builds its own World and
 * PhysicsWorld, because it has to destroy the physics first.
 */
#include "PhysicsFixture.h"

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

#include <random>

namespace zk::test {
namespace {

const Ray kForward{Vec3(0), Vec3(0, 0, 1)};

class PhysicsQueryTest : public PhysicsFixture {};

// The reach is inclusive: a face at 250 is hit by a ray of length 250, and one at 251 is not.
TEST_F(PhysicsQueryTest, ARayReachesExactlyItsMaximumDistance) {
    struct Case {
        float face; // distance of the box's near face
        bool hit;
    };
    for (const Case c : {Case{249, true}, Case{250, true}, Case{251, false}}) {
        SCOPED_TRACE(c.face);
        world.clear();
        // The box is one unit deep, so its centre goes half a unit behind the wanted face: 250.5
        // puts the near face at 250.
        GameObject& o = object("wall", Vec3(0, 0, c.face + 0.5f));
        box(o);
        RaycastHit hit;
        ASSERT_EQ(Physics::raycast(kForward, 250, hit), c.hit);
        // After a miss there is no hit to describe, so the remaining checks apply to hits only.
        if (!c.hit) continue;
        EXPECT_EQ(hit.gameObject, &o);
        EXPECT_EQ(hit.collider, o.getComponent<Collider>());
        EXPECT_NEAR(hit.distance, c.face, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.face, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
    }
}

TEST_F(PhysicsQueryTest, EveryShapeIsHitWhereItsSurfaceIs) {
    struct Case {
        const char* shape;
        std::function<void(GameObject&)> make;
        float distance;
    };
    // Each target sits at z = 10, and the expected distance is 10 minus what the shape extends
    // towards the ray. The upright capsule shows only its radius of 0.5, giving 9.5; laid along z,
    // half its height of 4 counts, giving 8. The offset box has its centre at 8 and its face at
    // 7.5.
    const Case cases[] = {
        {"sphere", [&](GameObject& o) { sphere(o, 1); }, 9},
        {"upright capsule", [&](GameObject& o) { o.addComponent<CapsuleCollider>()->setHeight(4); }, 9.5f},
        {"capsule along the ray",
         [&](GameObject& o) {
             auto* c = o.addComponent<CapsuleCollider>();
             c->setHeight(4);
             c->setDirection(2);
         },
         8},
        {"box with an offset centre",
         [&](GameObject& o) { box(o).setCenter(Vec3(0, 0, -2)); }, 7.5f},
        {"box scaled with its parent",
         [&](GameObject& o) {
             GameObject& parent = object("parent", Vec3(0));
             parent.transform().setLocalScale(Vec3(4));
             o.transform().setParent(&parent.transform());
             // Set after parenting, so that the local scale is 1 whatever setParent made of it.
             // The parent's 4 then applies in full: the box is 4 deep and its near face lies at 10
             // - 2 = 8.
             o.transform().setLocalScale(Vec3(1));
             box(o);
         },
         8},
        {"box turned 45 degrees",
         [&](GameObject& o) {
             // The turn points a vertical edge at the ray. Half the diagonal of a unit square is
             // sqrt(0.5), about 0.707, so the hit comes at about 9.293.
             o.transform().setEulerAngles(Vec3(0, 45, 0));
             box(o);
         },
         10 - std::sqrt(0.5f)},
        {"mesh quad",
         [&](GameObject& o) {
             // The winding gives (2,0,0) x (2,2,0) = (0,0,4), which points along the ray. The hit
             // is still expected, with its normal turned back towards the ray's origin.
             o.addComponent<MeshCollider>()->setMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3});
         },
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        world.clear();
        GameObject& o = object("target", Vec3(0, 0, 10));
        c.make(o);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(kForward, 100, hit));
        EXPECT_EQ(hit.gameObject, &o);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The limit is just below cos 45 = 0.7071, so either face beside the turned box's edge may
        // supply the normal.
        EXPECT_LT(hit.normal.z, -0.7f) << "facing the ray";
        EXPECT_NEAR(glm::length(hit.normal), 1, 1e-4f);
    }
}

TEST_F(PhysicsQueryTest, LayersTriggersAndStartingInside) {
    GameObject& near = object("near", Vec3(0, 0, 5));
    // Kept by reference because the cases below reconfigure this one collider, while the far box
    // never changes.
    BoxCollider& nearBox = box(near);
    GameObject& far = object("far", Vec3(0, 0, 10));
    box(far);
    RaycastHit hit;
    struct Case {
        const char* what;
        std::function<void()> set;
        Ray ray;
        int mask;
        bool triggers;
        const char* first;
    };
    // The cases build on each other: an empty setter keeps what the previous case left. The near
    // box goes to the ignored layer, to layer 5, to a trigger on layer 0 and finally back to
    // solid, which the raycastAll checks after the loop rely on. Reordering the rows changes their
    // answers.
    const Case cases[] = {
        {"the nearer of two", [] {}, kForward, Physics::DefaultRaycastLayers, false, "near"},
        {"Ignore Raycast is skipped by default", [&] { nearBox.setLayer(Physics::IgnoreRaycastLayer); }, kForward,
         Physics::DefaultRaycastLayers, false, "far"},
        {"but found when the mask asks", [] {}, kForward, Physics::AllLayers, false, "near"},
        {"a mask of one layer", [&] { nearBox.setLayer(5); }, kForward, 1 << 5, false, "near"},
        {"triggers are skipped", [&] {
             nearBox.setLayer(0);
             nearBox.setTrigger(true);
         }, kForward,
         Physics::DefaultRaycastLayers, false, "far"},
        {"unless asked for", [] {}, kForward, Physics::DefaultRaycastLayers, true, "near"},
        {"a ray starting inside a box leaves it", [&] { nearBox.setTrigger(false); }, Ray{Vec3(0, 0, 5), Vec3(0, 0, 1)},
         Physics::DefaultRaycastLayers, false, "far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        Physics::syncTransforms(); // field changes made in this frame
        ASSERT_TRUE(Physics::raycast(c.ray, 100, hit, c.mask, c.triggers));
        EXPECT_EQ(hit.gameObject->name(), c.first);
    }
    std::vector<RaycastHit> all;
    // Both boxes are solid again and must come back nearest first. Their faces lie at 4.5 and 9.5,
    // so the shorter reach of 7 below keeps only the first.
    EXPECT_EQ(Physics::raycastAll(kForward, 100, all), 2);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject, &near);
    EXPECT_EQ(all[1].gameObject, &far);
    EXPECT_EQ(Physics::raycastAll(kForward, 7, all), 1) << "only what lies within reach";
}

// Fixed colliders come and go all through a scene (spawned props, opened doors): every query
// must still see exactly what is there, however the indexes keep up.
TEST_F(PhysicsQueryTest, CollidersComingAndGoingAreSeenAtOnce) {
    // The fixed seed makes the run repeatable, so the operation number in a failure's trace leads
    // back to the same scene.
    std::mt19937 rng(5);
    std::vector<GameObject*> boxes;
    GameObject* seen = nullptr; // what the ray should hit
    // The reference answer, found by scanning every box without using the physics indexes. It
    // returns the nearest face's distance, or 1e9 when no box can be hit, and also updates seen.
    // Two boxes may share a position, which is why the loop compares distances and not objects.
    auto nearest = [&] {
        float best = 1e9f;
        seen = nullptr;
        for (GameObject* o : boxes) {
            const auto* c = o->getComponent<BoxCollider>();
            if (o->activeSelf() && c->enabled() && c->layer() != Physics::IgnoreRaycastLayer &&
                o->transform().position().z - 0.5f < best) {
                best = o->transform().position().z - 0.5f;
                seen = o;
            }
        }
        return best;
    };
    auto add = [&] {
        // Centres fall between 5 and 204.9 in steps of 0.1, so every box lies ahead of the origin
        // and well within the ray's reach of 1000. A miss can then only mean that no box is
        // eligible.
        GameObject& o = object("box", Vec3(0, 0, 5 + static_cast<float>(rng() % 2000) * 0.1f));
        box(o);
        boxes.push_back(&o);
    };
    // A scene's worth first, indexed by a first query; then the changes.
    for (int i = 0; i < 60; ++i) add();
    EXPECT_TRUE(Physics::raycast(kForward, 1000));
    for (int op = 0; op < 400; ++op) {
        SCOPED_TRACE(op);
        // With no boxes left the operation is forced to an add, since the others dereference some,
        // which is null in that case.
        const int what = boxes.empty() ? 0 : static_cast<int>(rng() % 6);
        // Half the time the change is to the one the ray sees.
        GameObject* some = boxes.empty() ? nullptr : (seen && rng() % 2 ? seen : boxes[rng() % boxes.size()]);
        switch (what) {
        case 0:
        case 1: add(); break;
        case 2: some->setActive(!some->activeSelf()); break;
        case 3: {
            auto* c = some->getComponent<BoxCollider>();
            // XOR with the same value undoes itself: layer 0 becomes the ignored layer, and a
            // second turn brings it back to 0.
            c->setLayer(c->layer() ^ Physics::IgnoreRaycastLayer);
            break;
        }
        case 4: some->transform().setPosition(Vec3(0, 0, 5 + static_cast<float>(rng() % 2000) * 0.1f)); break;
        case 5:
            // Dropped from the list before the object is destroyed, so nearest() cannot follow a
            // dead pointer.
            boxes.erase(std::find(boxes.begin(), boxes.end(), some));
            world.destroy(*some);
            world.endFrame(); // it stays for the rest of its frame
            break;
        }
        // Changes must reach the queries by both routes: through a whole step on every seventh
        // operation, and through a sync alone on the others.
        if (op % 7 == 0) steps(1);
        else Physics::syncTransforms();
        RaycastHit hit;
        const float expected = nearest();
        ASSERT_EQ(Physics::raycast(kForward, 1000, hit), expected < 1e9f);
        if (expected < 1e9f) {
            ASSERT_NEAR(hit.distance, expected, 1e-3f);
        }
    }
}

TEST_F(PhysicsQueryTest, QueriesSeeBodiesAndMovedCollidersWhereTheyAre) {
    floor();
    GameObject& ball = object("ball", Vec3(0, 5, 0));
    sphere(ball);
    body(ball);
    GameObject& post = object("post", Vec3(3, 0.5f, 0));
    box(post);
    const Ray down{Vec3(0, 10, 0), Vec3(0, -1, 0)};
    RaycastHit hit;
    // The test asks before it has stepped or synced, so new colliders must be found at once. The
    // ball's top is at 5.5, which is 4.5 below the ray's start.
    ASSERT_TRUE(Physics::raycast(down, 20, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    steps(100);
    ASSERT_TRUE(Physics::raycast(down, 20, hit));
    EXPECT_EQ(hit.gameObject, &ball);
    // At rest the ball's centre is at 0.5 and its top at 1, so the ray from 10 travels 9.
    EXPECT_NEAR(hit.distance, 9, 0.05f) << "resting on the floor";
    EXPECT_EQ(hit.rigidbody, ball.getComponent<Rigidbody>());

    // Moved by a script in this frame: seen once synced, and by the next frame anyway.
    post.transform().setPosition(Vec3(-3, 0.5f, 0));
    // Runs half a unit above the floor and meets the post before the ball. With the post at -3 its
    // face is at -3.5, 6.5 from the start; a stale position at x = 3 would let the ball be hit
    // instead.
    const Ray across{Vec3(-10, 0.5f, 0), Vec3(1, 0, 0)};
    Physics::syncTransforms();
    ASSERT_TRUE(Physics::raycast(across, 20, hit));
    EXPECT_EQ(hit.gameObject, &post);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    post.transform().setPosition(Vec3(-6, 0.5f, 0));
    // No explicit sync this time: the step alone must pick up the move. The face is now at -6.5,
    // giving 3.5, where the old position would still give 6.5.
    steps(1);
    ASSERT_TRUE(Physics::raycast(across, 20, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsWhatItTouches) {
    floor();
    GameObject& a = object("a", Vec3(2, 0.5f, 0));
    box(a);
    GameObject& b = object("b", Vec3(0, 0.5f, 2.5f));
    // Its centre is about 2.55 from the query's centre, beyond the radius of 2.2, but adding its
    // own radius of 0.5 makes them touch. A test of centres alone would lose it.
    sphere(b).setLayer(4);
    GameObject& zoneObject = object("zone", Vec3(-2, 0.5f, 0));
    box(zoneObject, Vec3(1), true);
    GameObject& c = object("c", Vec3(0, 0.5f, -10));
    box(c);
    std::vector<Collider*> found;
    // Sorted, so that the comparison does not depend on the order in which colliders are found.
    // The expected lists must therefore be alphabetical.
    auto names = [&] {
        Strings n;
        for (Collider* col : found) n.push_back(col->gameObject().name());
        std::sort(n.begin(), n.end());
        return n;
    };
    struct Case {
        int mask;
        bool triggers;
        Strings expected;
    };
    const Case cases[] = {{Physics::AllLayers, false, {"a", "b", "floor"}},
                          {Physics::AllLayers, true, {"a", "b", "floor", "zone"}},
                          {1 << 4, false, {"b"}}};
    for (const Case& k : cases) {
        // The same vector serves every case, so the call has to replace its contents: the last
        // case expects b alone after four earlier results.
        Physics::overlapSphere(Vec3(0, 1, 0), 2.2f, found, k.mask, k.triggers);
        EXPECT_EQ(names(), k.expected);
    }
}

TEST_F(PhysicsQueryTest, ARayFromTheScreenCentreHitsWhatTheCameraFaces) {
    Screen::setSize(1280, 720);
    GameObject& cam = object("camera", Vec3(0, 2, -10));
    Camera& camera = *cam.addComponent<Camera>();
    GameObject& target = object("target", Vec3(0, 2, 10));
    box(target, Vec3(2));
    GameObject& side = object("side", Vec3(8, 2, 10));
    box(side, Vec3(2));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycastFromScreen(camera, Vec2(640, 360), hit));
    EXPECT_EQ(hit.gameObject, &target);
    EXPECT_NEAR(hit.point.z, 9, 1e-3f);
    // A round trip: the box's centre is projected to a pixel, and the ray through that pixel must
    // strike the same box. This fails if the two conversions disagree about the screen's origin or
    // the direction of an axis.
    const Vec3 onScreen = camera.worldToScreenPoint(side.transform().position());
    ASSERT_TRUE(Physics::raycastFromScreen(camera, Vec2(onScreen), hit));
    EXPECT_EQ(hit.gameObject, &side);
}

TEST_F(PhysicsQueryTest, ThePointerPicksWhatItWentDownOnInThatFrameOnly) {
    Screen::setSize(1280, 720);
    Input::reset();
    GameObject& cam = object("camera", Vec3(0, 2, -10));
    Camera& camera = *cam.addComponent<Camera>();
    GameObject& button = object("button", Vec3(0, 2, 10));
    box(button, Vec3(2), true); // a trigger: 3D buttons usually are
    const Vec2 centre(640, 360), corner(5, 5);
    struct Case {
        const char* what;
        std::function<void()> queue;
        bool picked;
    };
    // Input state carries over from row to row, so a button stays down until a row releases it.
    // The rows that press elsewhere or with the other button release button 0 first, in the same
    // frame.
    const Case cases[] = {
        {"mouse down on it", [&] { Input::queuePointer(0, true, centre); }, true},
        {"mouse held from before", [] {}, false},
        {"mouse down elsewhere", [&] { Input::queuePointer(0, false, corner), Input::queuePointer(0, true, corner); }, false},
        {"the other mouse button", [&] { Input::queuePointer(0, false, centre), Input::queuePointer(1, true, centre); }, false},
        {"first touch begins on it", [&] { Input::queueTouch(0, TouchPhase::Began, centre); }, true},
        {"the touch rests", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.queue();
        // Runs once per case and after the queueing, so the events belong to the frame being
        // checked. A row that queues nothing tests a frame in which the press is already old.
        Input::beginFrame();
        RaycastHit hit;
        EXPECT_EQ(Physics::pointerDownHit(camera, hit), c.picked);
        if (c.picked) {
            EXPECT_EQ(hit.gameObject, &button);
        }
    }
    // Input is shared by the whole program, and the rows end with button 1 and a touch still down.
    // Without this reset they would leak into later tests.
    Input::reset();
}

TEST_F(PhysicsQueryTest, StaticGeometryForTheNavigationMesh) {
    GameObject& ground = object("ground", Vec3(0, -0.5f, 0));
    box(ground, Vec3(10, 1, 10));
    GameObject& ramp = object("ramp", Vec3(0));
    // The second triangle names vertex 9 of a mesh that has three, so it must be dropped, leaving
    // one triangle.
    ramp.addComponent<MeshCollider>()->setMesh({{0, 0, 0}, {0, 1, 1}, {1, 0, 0}}, {0, 1, 2, 0, 9, 1});
    GameObject& crate = object("crate", Vec3(0, 3, 0));
    box(crate);
    body(crate);
    GameObject& zoneObject = object("zone", Vec3(0, 3, 0));
    box(zoneObject, Vec3(1), true);
    GameObject& lift = object("lift", Vec3(0, 3, 0));
    box(lift);
    body(lift).isKinematic = true;

    std::vector<Vec3> v;
    std::vector<int> t;
    physics.collectStaticGeometry(v, t);
    // Bodies, kinematic ones too, are things that move (robots, cars): only the city counts.
    ASSERT_EQ(t.size(), 3u * (12 + 1)) << "ground and the ramp's valid triangle; no crate, zone or lift";
    ASSERT_EQ(v.size(), 8u + 3u);
    int up = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vec3 a = v[static_cast<std::size_t>(t[i])], b = v[static_cast<std::size_t>(t[i + 1])],
                   c = v[static_cast<std::size_t>(t[i + 2])];
        const Vec3 n = glm::cross(b - a, c - a);
        // Relies on the ground being collected first: its triangles fill indices 0 to 35 and the
        // ramp's the next three.
        if (i >= 3 * 12 && i < 3 * 13) continue; // the ramp keeps its own winding
        const Vec3 centre = i < 3 * 12 ? Vec3(0, -0.5f, 0) : Vec3(0, 3, 0);
        // The vector from the box's centre to the triangle's centroid points outwards, so a
        // positive dot product means the winding does too.
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0) << "triangle " << i / 3 << " faces out";
        if (i < 3 * 12 && n.y > 0) ++up;
    }
    EXPECT_EQ(up, 2) << "the ground's top face is walkable";
}

} // namespace
} // namespace zk::test

namespace zk::test {

// A physics world may go before the objects whose colliders it held: moving them afterwards
// must not reach for it.
TEST(PhysicsWorldLifetime, ObjectsOutliveTheirPhysicsWorld) {
    Time::reset();
    World world;
    // Held by pointer so that it can be destroyed while the world and its objects live on, which
    // is the order under test.
    auto physics = std::make_unique<PhysicsWorld>(world);
    GameObject& parent = world.createObject("parent");
    GameObject& wall = world.createObject("wall", &parent.transform());
    wall.addComponent<BoxCollider>()->setSize({4, 4, 1});
    world.step(0.02);
    physics.reset();
    // Moves the parent, so the change reaches the wall's collider through the hierarchy; the
    // resize after it touches the collider directly. Neither may use the destroyed physics world.
    parent.transform().setPosition({0, 0, 3});
    wall.getComponent<BoxCollider>()->setSize({1, 1, 1});
    world.step(0.02);
    // The collider must have been detached from the world that went away, not left pointing at it.
    EXPECT_EQ(wall.getComponent<BoxCollider>()->physicsWorld(), nullptr);
}

} // namespace zk::test
