#include "PhysicsFixture.h"

namespace zk::test {
namespace {

// Pushes its body in every fixed update, as game code does with continuous forces.
class Pusher : public Behaviour {
    ZK_TYPE(Pusher)
    Vec3 push{0, 0, 0};
    ForceMode mode = ForceMode::Force;
    bool once = false;
    void fixedUpdate() override {
        if (once && pushed_) return;
        getComponent<Rigidbody>()->addForce(push, mode);
        pushed_ = true;
    }

private:
    bool pushed_ = false;
};
ZK_DEFINE_TYPE(Pusher, "Pusher")

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, ForcesMoveABodyAsNewtonSays) {
    struct Case {
        const char* what;
        ForceMode mode;
        float mass, push;
        bool once;
        float distance; // after one second
    };
    // x = a t^2 / 2 for the continuous modes; x = v t after a single kick. Fifty explicit steps
    // overshoot the continuous ones by 2 %.
    const Case cases[] = {
        {"force", ForceMode::Force, 2, 2, false, 0.5f},
        {"acceleration, whatever the mass", ForceMode::Acceleration, 7, 1, false, 0.5f},
        {"impulse", ForceMode::Impulse, 2, 4, true, 2},
        {"velocity change, whatever the mass", ForceMode::VelocityChange, 7, 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        GameObject& o = object("puck", Vec3(0));
        box(o);
        Rigidbody& rb = body(o, c.mass, false);
        auto* p = o.addComponent<Pusher>();
        p->push = Vec3(c.push, 0, 0);
        p->mode = c.mode;
        p->once = c.once;
        steps(1);
        EXPECT_GT(rb.velocity().x, 0) << "applied in the first step";
        steps(49);
        EXPECT_NEAR(o.transform().position().x, c.distance, 0.025f * c.distance);
        EXPECT_NEAR(o.transform().position().y, 0, 1e-4f) << "gravity is off";
    }
}

// A body whose only collider is a trigger (a projectile) touches nothing itself, so it moves apart
// from the solid world; it must still move exactly as a solid body in free flight does, and land
// like one once it gets a solid collider.
TEST_F(RigidbodyTest, ABodyWithOnlyATriggerFliesAsASolidOneAndLandsOnceSolid) {
    floor();
    auto launch = [&](const char* name, float x, bool trigger) -> GameObject& {
        GameObject& o = object(name, Vec3(x, 10, 0));
        sphere(o, 0.5f, trigger);
        body(o, 2);
        auto* p = o.addComponent<Pusher>();
        p->push = Vec3(3, 4, 1);
        p->mode = ForceMode::Impulse;
        p->once = true;
        return o;
    };
    GameObject& solid = launch("solid", 0, false);
    GameObject& shot = launch("shot", 20, true);
    steps(25);
    const Vec3 offset = shot.transform().position() - solid.transform().position();
    EXPECT_NEAR(glm::distance(offset, Vec3(20, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(shot.getComponent<Rigidbody>()->velocity(), solid.getComponent<Rigidbody>()->velocity()),
                0, 1e-4f);
    EXPECT_GT(shot.transform().position().y, 5) << "still in the air";

    sphere(shot, 0.5f, false);
    steps(200);
    EXPECT_NEAR(shot.transform().position().y, 0.5f, 0.05f) << "rests on the floor";
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, TorqueTurnsABodyOnlyAboutFreeAxes) {
    GameObject& o = object("top", Vec3(0));
    box(o);
    Rigidbody& rb = body(o, 1, false);
    rb.angularDrag = 0;
    rb.freezeRotationX = rb.freezeRotationZ = true;
    rb.addTorque(Vec3(3, 2, 3), ForceMode::VelocityChange);
    steps(25);
    EXPECT_NEAR(rb.angularVelocity().y, 2, 1e-3f);
    EXPECT_NEAR(rb.angularVelocity().x, 0, 1e-6f);
    EXPECT_NEAR(rb.angularVelocity().z, 0, 1e-6f);
    // Two radians a second for half a second: one radian about Y, nothing else.
    const Vec3 fwd = o.transform().forward();
    EXPECT_NEAR(fwd.y, 0, 1e-4f);
    EXPECT_NEAR(std::atan2(fwd.x, fwd.z), 1, 0.02f);
}

TEST_F(RigidbodyTest, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        std::uint64_t steps; // in one second of frames at 60 fps
    };
    for (const Case c : {Case{1, 50}, Case{0.5f, 25}, Case{2, 100}, Case{0, 0}}) {
        SCOPED_TRACE(c.timeScale);
        world.clear();
        Time::reset();
        Time::setTimeScale(c.timeScale);
        GameObject& o = object("faller", Vec3(0, 10, 0));
        sphere(o);
        body(o);
        const std::uint64_t before = physics.stepCount();
        for (int i = 0; i < 60; ++i) world.step(1.0 / 60);
        EXPECT_EQ(physics.stepCount() - before, c.steps);
        if (c.timeScale == 0) EXPECT_EQ(o.transform().position().y, 10) << "nothing moves while time stands";
        else EXPECT_LT(o.transform().position().y, 10);
    }
    Time::setTimeScale(1);
}

TEST_F(RigidbodyTest, ScriptsTeleportBodiesAndKinematicBodiesPush) {
    floor();
    GameObject& ball = object("ball", Vec3(0, 0.5f, 0));
    sphere(ball);
    Rigidbody& rb = body(ball);
    steps(10);
    ball.transform().setPosition(Vec3(20, 5, 0)); // a teleport: the body falls from there
    steps(5);
    EXPECT_NEAR(ball.transform().position().x, 20, 1e-4f);
    EXPECT_LT(ball.transform().position().y, 5);
    EXPECT_GT(ball.transform().position().y, 4);
    steps(100);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);

    // A kinematic paddle swept into the resting ball knocks it along.
    GameObject& paddle = object("paddle", Vec3(18, 0.6f, 0));
    box(paddle, Vec3(1, 1, 3));
    Rigidbody& p = body(paddle);
    p.isKinematic = true;
    for (int i = 1; i <= 25; ++i) {
        p.movePosition(Vec3(18 + 0.1f * static_cast<float>(i), 0.6f, 0)); // 5 units/s
        steps(1);
    }
    EXPECT_NEAR(paddle.transform().position().x, 20.5f, 1e-4f) << "reached the target of each step";
    EXPECT_GT(rb.velocity().x, 2) << "pushed by the sweep, not teleported past";
    EXPECT_GT(ball.transform().position().x, 21);
}

} // namespace
} // namespace zk::test

namespace zk::test {

// Bodies are pulled parents first, or a parent's pull would carry off its child's: that holds
// for a body put under another one after both joined, too.
TEST_F(RigidbodyTest, ABodyReparentedUnderAnotherFallsWithIt) {
    GameObject& rider = object("rider", Vec3(4, 20, 0));
    sphere(rider);
    body(rider);
    GameObject& carrier = object("carrier", Vec3(0, 20, 0));
    sphere(carrier);
    body(carrier);
    steps(1);
    rider.transform().setParent(&carrier.transform());
    steps(50);
    EXPECT_NEAR(rider.transform().position().y, carrier.transform().position().y, 1e-3f)
        << "both fall freely, side by side";
    EXPECT_NEAR(rider.transform().position().x, 4, 1e-3f);
}

} // namespace zk::test
