#include "PhysicsFixture.h"

#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"

#include <functional>

namespace zk::test {
namespace {

class PhysicsEventsTest : public PhysicsFixture {
protected:
    // A trigger zone at the origin, 2 units wide, that a mover crosses along X.
    GameObject& zone() {
        // Two units wide at the origin, the zone reaches from -1 to 1 on each axis.
        GameObject& z = object("zone", Vec3(0));
        box(z, Vec3(2), true);
        return z;
    }
};

// Whatever moves the mover, crossing the zone is one enter and one exit on both sides.
TEST_F(PhysicsEventsTest, CrossingATriggerRaisesOneEnterAndOneExit) {
    struct Case {
        const char* how;
        // setUp runs once, before the first step; move runs ahead of each step with the position
        // the mover should have next. A body with a velocity needs no move.
        std::function<void(GameObject& mover, Vec3 next)> setUp, move;
        bool triggerOnMover = false;
    };
    auto none = [](GameObject&, Vec3) {};
    const Case cases[] = {
        {"dynamic body with a velocity",
         [&](GameObject& m, Vec3) {
             // Gravity is off, so the body keeps its height and covers 5 units/s * 2 s = 10 units,
             // as far as the scripted movers go.
             body(m, 1, false).setVelocity(Vec3(5, 0, 0));
         },
         none},
        {"kinematic body swept by movePosition",
         [&](GameObject& m, Vec3) { body(m).isKinematic = true; },
         [](GameObject& m, Vec3 next) { m.getComponent<Rigidbody>()->movePosition(next); }},
        {"kinematic body placed by its transform",
         [&](GameObject& m, Vec3) { body(m).isKinematic = true; },
         [](GameObject& m, Vec3 next) { m.transform().setPosition(next); }},
        {"collider without a body moved by a script", none,
         [](GameObject& m, Vec3 next) { m.transform().setPosition(next); }},
        {"trigger riding a dynamic body over a fixed box",
         [&](GameObject& m, Vec3) { body(m, 1, false).setVelocity(Vec3(5, 0, 0)); }, none, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        world.clear();
        GameObject& z = object("zone", Vec3(0));
        // Exactly one of the two colliders is the trigger: the zone's, or in the last case the
        // mover's.
        box(z, Vec3(2), !c.triggerOnMover);
        ContactLog& zoneLog = log(z);
        GameObject& m = object("mover", Vec3(-5, 0, 0));
        sphere(m, 0.5f, c.triggerOnMover);
        ContactLog& moverLog = log(m);
        c.setUp(m, {});
        // A sphere of radius 0.5 reaches the zone at x = -1.5, about step 35, and leaves it at x =
        // 1.5, about step 65. Both events fall well inside the run.
        for (int i = 1; i <= 100; ++i) { // 2 s at 5 units/s: from x = -5 to x = 5
            c.move(m, Vec3(-5 + 0.1f * static_cast<float>(i), 0, 0));
            steps(1);
        }
        // Shows that the mover really went all the way, and that the trigger neither stopped nor
        // slowed it.
        EXPECT_NEAR(m.transform().position().x, 5, 0.2f);
        EXPECT_EQ(zoneLog.events, (Strings{"enter mover", "exit mover"}));
        EXPECT_EQ(moverLog.events, (Strings{"enter zone", "exit zone"}));
    }
}

// Objects that leave the physics world raise nothing from then on: no exit either.
TEST_F(PhysicsEventsTest, ATriggerThatIsNotThereRaisesNothing) {
    struct Case {
        const char* what;
        // before acts on the zone ahead of the first step, inside once the mover has reached the
        // zone's centre.
        std::function<void(GameObject& zone)> before, inside;
        Strings zoneEvents, moverEvents;
    };
    auto none = [](GameObject&) {};
    const Case cases[] = {
        {"zone deactivated from the start", [](GameObject& z) { z.setActive(false); }, none, {}, {}},
        {"zone collider disabled", [](GameObject& z) { z.getComponent<BoxCollider>()->setEnabled(false); }, none, {}, {}},
        {"zone deactivated with the mover inside", none, [](GameObject& z) { z.setActive(false); },
         {"enter mover"}, {"enter zone"}},
        {"zone destroyed with the mover inside", none, [&](GameObject& z) { world.destroy(z); }, {"enter mover"},
         {"enter zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        GameObject& z = zone();
        ContactLog& zoneLog = log(z);
        // In the case that destroys the zone, its log goes with it and zoneLog dangles. This Ref
        // tells whether the log may still be read.
        Ref<ContactLog> zoneRef(&zoneLog);
        GameObject& m = object("mover", Vec3(-3, 0, 0));
        sphere(m);
        body(m, 1, false).setVelocity(Vec3(5, 0, 0));
        ContactLog& moverLog = log(m);
        c.before(z);
        steps(30); // x = 0: inside
        c.inside(z);
        // Another 0.6 s takes the mover to x = 3, past the zone's edge at 1, where an exit would
        // have been raised had the zone stayed.
        steps(30);
        // When the log is gone, the one event it should have had stands in for it, and the mover's
        // log alone shows that no exit followed.
        EXPECT_EQ(zoneRef ? zoneLog.events : Strings{"enter mover"}, c.zoneEvents);
        EXPECT_EQ(moverLog.events, c.moverEvents);
    }
}

// A ball hopping in and out of a standing capsule, as a shot does among a crowd: each hop out,
// whether just clear of the capsule's box or far away, ends the touch it had inside.
TEST_F(PhysicsEventsTest, ABallHoppingAboutACapsuleEntersAndExitsEachTime) {
    struct Case {
        const char* how;
        bool ballIsTrigger, ballHasBody, capsuleHasBody;
    };
    const Case cases[] = {
        {"trigger ball moved by a script", true, false, true},
        {"trigger ball on a kinematic body", true, true, true},
        {"solid ball through a trigger capsule", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        world.clear();
        GameObject& g = object("capsule", Vec3(0, 1, 0));
        auto* capsule = g.addComponent<CapsuleCollider>();
        capsule->setRadius(0.5f);
        capsule->setHeight(2);
        capsule->setTrigger(!c.ballIsTrigger);
        if (c.capsuleHasBody) body(g).isKinematic = true;
        ContactLog& capsuleLog = log(g);
        GameObject& b = object("ball", Vec3(-5, 1, 0));
        sphere(b, 0.2f, c.ballIsTrigger);
        if (c.ballHasBody) body(b).isKinematic = true;
        // Touching while nearer than 0.7 to the axis; 0.75 leaves the two boxes just apart.
        for (float x : {0.9f, 0.5f, 0.5f, 0.75f, 0.75f, 0.4f, 6.0f, 6.0f}) {
            b.transform().setPosition(Vec3(x, 1, 0));
            steps(1);
        }
        EXPECT_EQ(capsuleLog.events, (Strings{"enter ball", "exit ball", "enter ball", "exit ball"}));
    }
}

TEST_F(PhysicsEventsTest, ReactivatedInsideATriggerEntersAgain) {
    GameObject& z = zone();
    ContactLog& zoneLog = log(z);
    // The mover starts inside the zone and never moves, so each enter comes from its appearing
    // there.
    GameObject& m = object("mover", Vec3(0));
    sphere(m);
    body(m, 1, false);
    steps(2);
    m.setActive(false);
    steps(2);
    m.setActive(true);
    steps(2);
    // Two enters in a row: switching the mover off raises no exit, and switching it on again
    // counts as a new arrival.
    EXPECT_EQ(zoneLog.events, (Strings{"enter mover", "enter mover"}));
}

TEST_F(PhysicsEventsTest, CollisionReportsItsContactPoints) {
    floor();
    ContactLog& floorLog = log(*world.find("floor"));
    struct Case {
        const char* what;
        bool compound; // the body's shape is two child boxes; the lower one lands
    };
    for (const Case& c : {Case{"sphere on the body's object", false}, Case{"lower of two child boxes", true}}) {
        SCOPED_TRACE(c.what);
        // The floor and its log serve both cases, so the events of the first must be dropped here.
        floorLog.events.clear();
        floorLog.collisions.clear();
        GameObject& b = object("ball", Vec3(0, 3, 0));
        Collider* landing;
        if (c.compound) {
            // Positions of children are given in world space: the lower box is at the parent's own
            // height and the upper one a unit above it, so both cases fall equally far.
            GameObject& top = object("top", Vec3(0, 4, 0), &b.transform());
            box(top);
            GameObject& bottom = object("bottom", Vec3(0, 3, 0), &b.transform());
            landing = &box(bottom);
        } else {
            landing = &sphere(b);
        }
        Rigidbody& rb = body(b);
        // Without this the tall pair of boxes could tip over on landing, and the contacts would no
        // longer face straight up.
        rb.freezeRotationX = rb.freezeRotationZ = true;
        ContactLog& ballLog = log(b);
        steps(100); // lands after ~0.7 s, then rests
        ASSERT_EQ(ballLog.events, (Strings{"hit floor"})) << "one enter, however long it rests";
        // The floor's event names the object that carries the collider, "bottom" in the second
        // case, while the log on the parent hears the hit because the body is there.
        ASSERT_EQ(floorLog.events, (Strings{"hit " + landing->gameObject().name()}));

        const Collision& mine = ballLog.collisions[0];
        EXPECT_EQ(mine.gameObject, world.find("floor"));
        // The floor has only a collider, so there is no body to report.
        EXPECT_EQ(mine.rigidbody, nullptr);
        // The floor stands still: relative to the ball it comes up at the landing speed (~7).
        EXPECT_NEAR(mine.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.6f);
        ASSERT_FALSE(mine.contacts.empty());
        for (const ContactPoint& p : mine.contacts) {
            // The centre falls from 3 to 0.5, which is the 2.5 units behind the expected speed:
            // sqrt(2 * 9.81 * 2.5) is about 7.0. The contacts themselves must lie on the floor's
            // surface, at y = 0.
            EXPECT_NEAR(p.point.y, 0, 0.1f);
            EXPECT_GT(p.normal.y, 0.99f) << "from the floor towards the ball";
            EXPECT_LT(p.separation, 0.05f);
            EXPECT_EQ(p.thisCollider, landing);
            EXPECT_EQ(p.otherCollider, mine.collider);
        }
        // The same contact seen from the floor: the two colliders swap places and the normal
        // points the other way.
        const Collision& theirs = floorLog.collisions[0];
        EXPECT_EQ(theirs.collider, landing);
        EXPECT_EQ(theirs.rigidbody, &rb);
        EXPECT_LT(theirs.contacts[0].normal.y, -0.99f);
        EXPECT_EQ(theirs.contacts[0].thisCollider, mine.collider);
        // The floor stays for the next case, so this ball has to go before another is placed at
        // the same spot.
        world.destroy(b);
        steps(1);
    }
}

// A walking robot is a kinematic body and a gunner a collider its navigation agent moves: when a
// limb of the one reaches the other, both hear of it, and neither is pushed. A second kinematic
// body stays unheard of.
TEST_F(PhysicsEventsTest, KinematicBodiesTouchMovedCollidersWithoutPushing) {
    struct Case {
        const char* other;
        bool kinematicBody;
        // The robot's expected events; an empty list also means that the gunner must hear nothing.
        Strings robotEvents;
    };
    for (const Case& c : {Case{"collider moved by a script", false, {"hit gunner"}}, Case{"kinematic body", true, {}}}) {
        SCOPED_TRACE(c.other);
        world.clear();
        GameObject& robot = object("robot", Vec3(0, 1, 0));
        body(robot).isKinematic = true;
        // The fist's front is at z = 0.8 + 0.3 = 1.1. The gunner's centre ends at 3 - 10 * 0.15 =
        // 1.5, so a box one unit wide ends with its near face at 1.0, a tenth of a unit inside the
        // fist.
        GameObject& fist = object("fist", Vec3(0, 1, 0.8f), &robot.transform());
        sphere(fist, 0.3f);
        ContactLog& robotLog = log(robot);
        GameObject& gunner = object("gunner", Vec3(0, 1, 3));
        box(gunner);
        if (c.kinematicBody) body(gunner).isKinematic = true;
        ContactLog& gunnerLog = log(gunner);
        steps(2);
        for (int i = 1; i <= 10; ++i) { // the gunner walks into the fist
            gunner.transform().setPosition(Vec3(0, 1, 3 - 0.15f * static_cast<float>(i)));
            steps(1);
        }
        // The robot's log sits on the parent with the body, yet hears what the child's collider
        // touches. The gunner, in turn, is told the child's name, "fist".
        EXPECT_EQ(robotLog.events, c.robotEvents);
        EXPECT_EQ(gunnerLog.events, c.robotEvents.empty() ? Strings{} : Strings{"hit fist"});
        // The robot must be exactly where it was put, and the gunner where the script left it: the
        // overlap pushes neither.
        EXPECT_EQ(robot.transform().position(), Vec3(0, 1, 0));
        EXPECT_NEAR(gunner.transform().position().z, 1.5f, 1e-4f);
    }
}

// A kinematic body standing still beside fixed geometry is not worked out again each step; any
// change to it must still be seen: its pose, a part's place on it, a part's shape. Its sphere
// starts within the post's box (so the pair is there) but clear of the post itself.
TEST_F(PhysicsEventsTest, AKinematicBodyAtRestMeetsWhatItsChangesBringItTo) {
    struct Case {
        const char* change;
        std::function<void(GameObject& body, GameObject& arm)> apply;
    };
    const Case cases[] = {
        {"the body moved", [](GameObject& b, GameObject&) { b.transform().setPosition(Vec3(0.1f, 1.1f, 0)); }},
        {"a part moved on it", [](GameObject&, GameObject& a) { a.transform().setLocalPosition(Vec3(0.1f, 0.1f, 0)); }},
        {"a part grew", [](GameObject&, GameObject& a) { a.getComponent<SphereCollider>()->setRadius(0.6f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        world.clear();
        GameObject& plate = object("plate", Vec3(0, 1, 0));
        body(plate).isKinematic = true;
        sphere(object("base", Vec3(-3, 1, 0), &plate.transform())); // two parts: a compound
        GameObject& arm = object("arm", Vec3(0, 1, 0), &plate.transform());
        sphere(arm);
        GameObject& post = object("post", Vec3(0.9f, 1.9f, 0));
        box(post);
        ContactLog& postLog = log(post);
        steps(10);
        EXPECT_EQ(postLog.events, Strings{}) << "apart at first";
        c.apply(plate, arm);
        steps(2);
        EXPECT_EQ(postLog.events, Strings{"hit arm"});
    }
}

// Who meets whom, for each way of moving across each kind of object standing still: dynamic
// bodies meet everything; fixed solids never meet each other, nor triggers other triggers, nor
// kinematic bodies each other; whatever moves is awake and meets the rest.
TEST_F(PhysicsEventsTest, EachKindMeetsTheKindsItMay) {
    struct Mover {
        const char* what;
        bool trigger;
        std::function<void(GameObject&)> setUp;
        bool scripted; // moved by its transform each step (else by its velocity)
    };
    const Mover movers[] = {
        {"dynamic body", false, [&](GameObject& m) { body(m, 1, false).setVelocity(Vec3(5, 0, 0)); }, false},
        {"kinematic body", false, [&](GameObject& m) { body(m).isKinematic = true; }, true},
        {"collider moved by a script", false, [](GameObject&) {}, true},
        {"trigger moved by a script", true, [](GameObject&) {}, true},
        {"trigger riding a dynamic body", true, [&](GameObject& m) { body(m, 1, false).setVelocity(Vec3(5, 0, 0)); },
         false},
    };
    struct Still {
        const char* what;
        bool trigger;
        // The code decides what the loop adds: any value but 0 adds a body without gravity, and 2
        // also makes it kinematic.
        int body; // 0 none, 1 dynamic, 2 kinematic
    };
    // The order matters: this list gives the columns of the table below and movers gives its rows.
    // A new entry in either needs its column or row there. For example, met[1][3] is a kinematic
    // body crossing a kinematic box, which raises nothing.
    const Still stills[] = {{"fixed box", false, 0}, {"fixed trigger", true, 0}, {"dynamic box", false, 1},
                            {"kinematic box", false, 2}};
    // met[mover][still]
    const bool met[5][4] = {
        {true, true, true, true},
        {true, true, true, false},
        {false, true, true, true},
        {true, false, true, true},
        {true, false, true, true},
    };
    for (std::size_t mi = 0; mi < std::size(movers); ++mi)
        for (std::size_t si = 0; si < std::size(stills); ++si) {
            const Mover& mv = movers[mi];
            const Still& st = stills[si];
            SCOPED_TRACE(testing::Message() << mv.what << " across a " << st.what);
            world.clear();
            GameObject& z = object("still", Vec3(0));
            box(z, Vec3(2), st.trigger);
            if (st.body) {
                Rigidbody& rb = body(z, 1, false);
                rb.isKinematic = st.body == 2;
            }
            GameObject& m = object("mover", Vec3(-5, 0, 0));
            sphere(m, 0.5f, mv.trigger);
            ContactLog& moverLog = log(m);
            mv.setUp(m);
            for (int i = 1; i <= 100; ++i) {
                // Placed ahead of the step, so that the step sees the new position.
                if (mv.scripted) m.transform().setPosition(Vec3(-5 + 0.1f * static_cast<float>(i), 0, 0));
                steps(1);
            }
            // Only whether the mover heard anything is compared, be it a trigger or a collision.
            // Where it ends up isn't checked, since a solid box may stop a dynamic body.
            EXPECT_EQ(!moverLog.events.empty(), met[mi][si]) << testing::PrintToString(moverLog.events);
        }
}

TEST_F(PhysicsEventsTest, AThrowingCallbackDoesNotStopTheOthers) {
    LogCapture capture;
    GameObject& z = zone();
    ContactLog& first = log(z);
    // ContactLog records the event before it throws, so the failing callback still shows up in its
    // own log.
    first.throws = true;
    // A second log on the same object shows that the exception stops neither the other components
    // there nor, through moverLog, the other side.
    ContactLog& second = log(z);
    GameObject& m = object("mover", Vec3(0));
    sphere(m);
    body(m, 1, false);
    ContactLog& moverLog = log(m);
    steps(3);
    EXPECT_EQ(first.events, (Strings{"enter mover"}));
    EXPECT_EQ(second.events, (Strings{"enter mover"}));
    EXPECT_EQ(moverLog.events, (Strings{"enter zone"}));
    // The exception is caught and logged once, for the one callback that threw.
    EXPECT_EQ(capture.count("failed in onTriggerEnter"), 1);
}

TEST_F(PhysicsEventsTest, ADestroyedObjectLeavesThePhysicsWorld) {
    floor();
    GameObject& ball = object("ball", Vec3(0, 0.5f, 0));
    sphere(ball);
    // Without gravity the ball stays where it touches the floor, so it gets its one hit at the
    // start and can be dropped later.
    body(ball, 1, false);
    ContactLog& ballLog = log(ball);
    GameObject& crate = object("crate", Vec3(0, 0.5f, 5));
    box(crate);
    steps(2);
    // The floor, the ball and the crate.
    ASSERT_EQ(physics.colliderCount(), 3u);
    ASSERT_TRUE(Physics::raycast(Ray{Vec3(0, 0.5f, 10), Vec3(0, 0, -1)}, 20));

    world.destroy(crate);
    world.destroy(*world.find("floor"));
    EXPECT_EQ(physics.colliderCount(), 3u) << "the rest of the frame still has them";
    // Destroyed objects leave the physics world here, at the end of the frame, which leaves just
    // the ball.
    world.endFrame();
    EXPECT_EQ(physics.colliderCount(), 1u);
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(Ray{Vec3(0, 0.5f, 10), Vec3(0, 0, -1)}, 4, hit));
    ball.getComponent<Rigidbody>()->useGravity = true;
    // One second of free fall is about 4.9 units, from 0.5 to about -4.4, so the limit of -3 is
    // passed only if nothing holds the ball up.
    steps(50);
    EXPECT_LT(ball.transform().position().y, -3) << "nothing left to stand on";
    // Still the single hit from the beginning: removing the floor raises nothing more.
    EXPECT_EQ(ballLog.events, (Strings{"hit floor"}));
}

TEST_F(PhysicsEventsTest, ClearingTheSceneDropsEverything) {
    floor();
    GameObject& ball = object("ball", Vec3(0, 2, 0));
    sphere(ball);
    body(ball);
    // A tenth of a second, so the world is cleared while the ball is still falling.
    steps(5);
    world.clear();
    // Unlike destroy, which waits for endFrame, clear must have emptied the physics world by the
    // time it returns.
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_FALSE(Physics::raycast(Ray{Vec3(0, 5, 0), Vec3(0, -1, 0)}, 10));
    floor();
    steps(1);
    EXPECT_TRUE(Physics::raycast(Ray{Vec3(0, 5, 0), Vec3(0, -1, 0)}, 10)) << "the next scene works as the first";
}

} // namespace
} // namespace zk::test
