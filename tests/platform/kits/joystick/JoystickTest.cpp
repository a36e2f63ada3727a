#include "platform/kits/joystick/Joystick.h"
#include "platform/kits/joystick/JoystickDirectControl.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {

// A 200 x 200 stick in the middle of a 1280 x 720 screen: its rect spans x 540..740, y 260..460.
class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        Input::reset();
        Screen::setSize(1280, 720);
        canvas.addComponent<Canvas>();
        stickObject.addComponent<RectTransform>()->sizeDelta = {200, 200};
        stick = stickObject.addComponent<Joystick>();
        movedId = Joystick::addMovedHandler([this](const JoystickMove& m) {
            moved.push_back(m.axis);
            EXPECT_EQ(m.joystickName, "Move_Turn_Joystick");
            EXPECT_EQ(m.joystick, stick);
            fingers.push_back(m.fingerIndex);
        });
        releasedId = Joystick::addReleasedHandler([this](const JoystickMove&) { ++released; });
    }
    void TearDown() override {
        Joystick::removeHandler(movedId);
        Joystick::removeHandler(releasedId);
        Input::reset();
    }
    void frame() {
        Input::beginFrame();
        world.step(0.02);
    }

    World world;
    UiSystem ui{world};
    GameObject& canvas = world.createObject("Canvas");
    GameObject& stickObject = world.createObject("Move_Turn_Joystick", &canvas.transform());
    Joystick* stick = nullptr;
    Joystick::HandlerId movedId = 0, releasedId = 0;
    std::vector<Vec2> moved;
    std::vector<int> fingers;
    int released = 0;
};

TEST_F(JoystickTest, PointerDragsTheStickFromInsideItsRect) {
    frame();
    Input::queuePointer(0, true, {670, 360}); // 30 px right of the centre: half way
    frame();
    Input::queuePointerMove({640, 480});      // beyond the radius, and outside the rect: still held
    frame();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NEAR(moved[0].x, 0.5f, 1e-5);
    EXPECT_NEAR(moved[0].y, 0, 1e-5);
    EXPECT_NEAR(moved[1].y, 1, 1e-5) << "clamped to full deflection";
    EXPECT_EQ(fingers[0], 0);
    EXPECT_EQ(released, 0);
    Input::queuePointer(0, false, {640, 480});
    frame();
    frame();
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(stick->axis(), Vec2(0, 0));

    // A press outside the rect does not take the stick.
    Input::queuePointer(0, true, {100, 100});
    frame();
    Input::queuePointerMove({640, 360});
    frame();
    EXPECT_EQ(moved.size(), 2u);
    Input::queuePointer(0, false, {640, 360});
    frame();
}

TEST_F(JoystickTest, KeysPushItAndReleaseOnce) {
    Input::queueKey(Key::W, true);
    Input::queueKey(Key::D, true);
    frame();
    frame();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NEAR(glm::length(moved[0]), 1, 1e-5);
    EXPECT_GT(moved[0].x, 0);
    EXPECT_GT(moved[0].y, 0);
    EXPECT_EQ(fingers[0], -1);
    Input::queueKey(Key::W, false);
    Input::queueKey(Key::D, false);
    frame();
    frame();
    EXPECT_EQ(released, 1);

    // Disabling a held stick releases it.
    Input::queueKey(Key::Left, true);
    frame();
    EXPECT_NEAR(stick->axis().x, -1, 1e-5);
    stick->setEnabled(false);
    EXPECT_EQ(released, 2);
}

TEST_F(JoystickTest, HandlersMayRemoveThemselvesAndOthersWhileRaised) {
    int selfCalls = 0, laterCalls = 0;
    Joystick::HandlerId self = 0, later = 0;
    self = Joystick::addMovedHandler([&](const JoystickMove&) {
        ++selfCalls;
        Joystick::removeHandler(self);
        Joystick::removeHandler(later); // takes effect at once, though it is still to come
    });
    later = Joystick::addMovedHandler([&](const JoystickMove&) { ++laterCalls; });
    Input::queueKey(Key::S, true);
    frame();
    frame();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(moved.size(), 2u) << "the others go on";
    Input::queueKey(Key::S, false);
    frame();
}

TEST_F(JoystickTest, DirectControlWalksAndTurnsTheCharacter) {
    GameObject& robot = world.createObject("Robot");
    auto* control = world.createObject("Binding").addComponent<JoystickDirectControl>();
    control->joystick = stick;
    control->character = &robot.transform();
    Input::queueKey(Key::W, true);
    for (int i = 0; i < 50; ++i) frame(); // 1 s
    EXPECT_NEAR(robot.transform().position().z, 4, 1e-3);
    Input::queueKey(Key::W, false);
    Input::queueKey(Key::D, true);
    for (int i = 0; i < 25; ++i) frame(); // 0.5 s at 120 deg/s
    EXPECT_NEAR(robot.transform().eulerAngles().y, 60, 1e-2);
    EXPECT_NEAR(robot.transform().position().z, 4, 1e-3) << "turning on the spot";
    // Hidden panel: nothing moves.
    stickObject.setActive(false);
    frame();
    EXPECT_NEAR(robot.transform().eulerAngles().y, 60, 1e-2);
}

TEST_F(JoystickTest, DirectControlStopsAtWallsAndSlidesAlongThem) {
    PhysicsWorld physics(world);
    GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 1, 3});
    wall.addComponent<BoxCollider>()->setSize({20, 2, 0.5f});
    GameObject& robot = world.createObject("Robot");
    auto* control = world.createObject("Binding").addComponent<JoystickDirectControl>();
    control->joystick = stick;
    control->character = &robot.transform();

    Input::queueKey(Key::W, true);
    for (int i = 0; i < 100; ++i) frame(); // 2 s towards a wall 3 ahead
    EXPECT_NEAR(robot.transform().position().z, 3 - 0.25f - control->radius, 0.1f) << "stops at the wall";

    // Turned 45 degrees to the wall, it slides along it instead of stopping.
    robot.transform().setEulerAngles({0, 45, 0});
    const float x0 = robot.transform().position().x;
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_GT(robot.transform().position().x - x0, 1.5f);
    EXPECT_LT(robot.transform().position().z, 3 - 0.25f) << "never through it";
}

} // namespace zk

namespace zk {

// A form put where another stood, a little too high or too low, lands upright on the ground under
// it; farther off than groundReach it is left where it is. A character gone drives nothing.
TEST_F(JoystickTest, DirectControlKeepsTheCharacterOnTheGround) {
    PhysicsWorld physics(world);
    GameObject& ground = world.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>()->setSize({100, 1, 100});
    GameObject& step = world.createObject("Step");
    step.transform().setPosition({10, 0.5f, 0});
    step.addComponent<BoxCollider>()->setSize({4, 1, 4});
    auto* control = world.createObject("Binding").addComponent<JoystickDirectControl>();
    control->joystick = stick;
    control->groundReach = 6;
    struct Case {
        Vec3 at;
        float landsAt;
    };
    for (const Case& c : {Case{{0, -5, 0}, 0}, Case{{0, 3, 0}, 0}, Case{{10, -1, 0}, 1}, Case{{0, -8, 0}, -8}}) {
        GameObject& body = world.createObject("Wolf");
        body.transform().setPosition(c.at);
        // Looked up at an opponent by a blow: it keeps its heading and stands upright again.
        body.transform().setEulerAngles({-30, 70, 0});
        control->character = &body.transform();
        frame();
        EXPECT_NEAR(body.transform().position().y, c.landsAt, 1e-4) << "from y " << c.at.y;
        EXPECT_NEAR(body.transform().forward().y, 0, 1e-4);
        EXPECT_NEAR(body.transform().eulerAngles().y, 70, 1e-2);
        world.destroy(body);
        frame();
    }
    EXPECT_FALSE(control->character);
    frame(); // and nothing to report
}

} // namespace zk
