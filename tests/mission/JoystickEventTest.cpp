/*
 * Feeds W key presses through Input into a stepped world and checks what a joystick listener does
 * to the animator flags and engine sound of a separate person object. The fixture builds that
 * person with an animator, a PlayerDeath and three children, the third of which carries the sound,
 * plus one joystick. A test calls listener() to attach the component under test, then push() and
 * letGo() to hold and release the key, and reads the outcome from param() or the engine's enabled
 * state.
 */
#include "mission/JoystickEvent.h"

#include "combat/PlayerDeath.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace zk {

class JoystickEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        Input::reset();
        AnimationSystem::addController(
            "joystick-event-test",
            AnimatorController::parse(
                R"({"parameters": {"Attacking": false, "isPicked": false, "isFlying": false},
                    "states": [{"name": "Idle", "length": 1}]})",
                "joystick-event-test"));
        // Kept inactive: only its animator, flag and engine sound matter here.
        person.setActive(false);
        person.addComponent<Animator>()->controller = "joystick-event-test";
        death = person.addComponent<PlayerDeath>();
        for (int i = 0; i < 3; ++i) world.createObject("part", &person.transform());
        // The sound sits on child 2, so the three parts must exist before this line.
        engine = person.transform().child(2)->gameObject().addComponent<AudioSource>();
        stick = world.createObject("stick").addComponent<Joystick>();
    }
    // Some tests end with W still held, so the key state is cleared here as well.
    void TearDown() override { Input::reset(); }
    JoystickEvent& listener(bool isTank) {
        GameObject& cam = world.createObject("Main Camera");
        // The camera stays inactive until person and isTank are filled in, so the listener never
        // becomes active half configured.
        cam.setActive(false);
        auto* l = cam.addComponent<JoystickEvent>();
        l->person = &person;
        l->isTank = isTank;
        cam.setActive(true);
        return *l;
    }
    void frame() {
        Input::beginFrame();
        world.step(0.02);
    }
    void push() {
        Input::queueKey(Key::W, true);
        frame();
    }
    void letGo() {
        Input::queueKey(Key::W, false);
        frame();
    }
    bool param(const char* name) const { return person.getComponent<Animator>()->getBool(name); }

    // Must stay above person, whose initialiser already creates an object in this world.
    World world;
    GameObject& person = world.createObject("Robot");
    PlayerDeath* death = nullptr;
    AudioSource* engine = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(JoystickEventTest, OnlyTheMovementJoystickCounts) {
    listener(false);
    stick->joystickName = "Fire_Joystick";
    push();
    EXPECT_FALSE(param("Attacking"));
    letGo();
    // The same stick is renamed between two identical presses, so the name alone explains the
    // different result.
    stick->joystickName = "Move_Turn_Joystick";
    push();
    EXPECT_TRUE(param("Attacking"));
}

TEST_F(JoystickEventTest, ArmedAndUnarmedParameters) {
    struct Case {
        bool gun;
        bool pickedWhileHeld, attackingWhileHeld;
        bool pickedAfter, attackingAfter, flyingAfter;
    };
    // isPicked and isFlying start true where they are to be left alone or cleared.
    const Case cases[] = {
        {true, true, false, false, false, true},
        {false, true, true, true, false, false},
    };
    listener(false);
    Animator& anim = *person.getComponent<Animator>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun ? "gun in hand" : "no gun");
        death->isPickedKid = c.gun;
        anim.setBool("Attacking", false);
        // With a gun isPicked starts false, so it has to rise while held and fall on release.
        // Without one it starts true and must stay true, while Attacking rises and falls instead.
        anim.setBool("isPicked", !c.gun);
        anim.setBool("isFlying", true);
        push();
        EXPECT_EQ(param("isPicked"), c.pickedWhileHeld);
        EXPECT_EQ(param("Attacking"), c.attackingWhileHeld);
        letGo();
        EXPECT_EQ(param("isPicked"), c.pickedAfter);
        EXPECT_EQ(param("Attacking"), c.attackingAfter);
        EXPECT_EQ(param("isFlying"), c.flyingAfter);
    }
}

TEST_F(JoystickEventTest, EngineSoundOnlyWhileHeldAndOnlyForTanks) {
    listener(true);
    frame();
    EXPECT_FALSE(engine->enabled()) << "silent until the stick first moves";
    push();
    EXPECT_TRUE(engine->enabled());
    letGo();
    EXPECT_FALSE(engine->enabled());
}

TEST_F(JoystickEventTest, WithoutTheFlagTheSoundIsNeverTouched) {
    JoystickEvent& l = listener(false);
    frame();
    // Each value set by hand is the opposite of what a tank's listener would leave after the next
    // key change, so any interference shows.
    engine->setEnabled(false);
    push();
    EXPECT_FALSE(engine->enabled());
    engine->setEnabled(true);
    letGo();
    EXPECT_TRUE(engine->enabled());
    // An empty person is ignored.
    l.person = nullptr;
    push();
    letGo();
}

TEST_F(JoystickEventTest, DisabledListenerIsNoLongerCalled) {
    const std::size_t before = Joystick::handlerCount();
    JoystickEvent& l = listener(false);
    // One enabled listener accounts for two handlers. The count is static, so it is compared with
    // its value from before.
    EXPECT_EQ(Joystick::handlerCount(), before + 2);
    l.setEnabled(false);
    EXPECT_EQ(Joystick::handlerCount(), before);
    push();
    EXPECT_FALSE(param("Attacking"));
}

} // namespace zk
