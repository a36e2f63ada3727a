#include "combat/PlayerDeath.h"
#include "combat/PlayerHealthSystem.h"
#include "mission/CustomContoller.h"
#include "camera/SmoothFollow.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/hud/MinimapController.h"
#include "platform/kits/hud/MinimapMarker.h"
#include "support/MissionFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace zk {
using test::MissionFixture;

namespace {

// The three robot states the switches play; a fourth default one, so that every play shows.
constexpr const char* kRobot = R"({
  "defaultState": "walk",
  "states": [ { "name": "walk", "length": 1 }, { "name": "stand", "length": 1 }, { "name": "idle", "length": 1 },
              { "name": "Idle", "length": 1 } ]
})";

// Takes the child by index and dereferences it unchecked, so the index must exist.
GameObject& childOf(const Ref<GameObject>& o, int i) { return o->transform().child(i)->gameObject(); }

// Turns the panel's state into a set of indices, so one comparison catches both a missing button
// and an extra one. It looks at children 0 to 9, so the panel needs at least ten.
std::set<int> shownChildren(const Ref<GameObject>& panel) {
    std::set<int> shown;
    for (int i = 0; i < 10; ++i)
        if (childOf(panel, i).activeSelf()) shown.insert(i);
    return shown;
}

void expectAt(const Transform& t, Vec3 position) { EXPECT_NEAR(glm::distance(t.position(), position), 0, 1e-4f); }

// A quaternion and its negative describe the same rotation, so a dot product near -1 counts as
// equal too. The whole rotation is compared, not only the turn about the vertical.
void expectSameHeading(const Transform& a, const Transform& b) {
    EXPECT_NEAR(std::abs(glm::dot(a.rotation(), b.rotation())), 1, 1e-5f);
}

} // namespace

class PlayerFormsTest : public ::testing::Test {
protected:
    void SetUp() override { AnimationSystem::addController("forms-robot", AnimatorController::parse(kRobot, "forms-robot")); }
    void TearDown() override {
        for (const LogLine& l : log.lines())
            if (l.level == LogLevel::Error) ADD_FAILURE() << "unexpected error: " << l.text;
    }
    // A mission in play: the briefing's play button has been pressed.
    MissionFixture& play(int level, int robot) {
        // The old mission is destroyed first. Assigning the new one directly would build it while
        // the old one was still alive, and the two would overlap.
        mission.reset();
        mission = std::make_unique<MissionFixture>();
        mission->level.NumOfEnemies = 1;
        mission->open(level, robot);
        mission->frame();
        mission->controller->Play();
        // Only the player's animator gets the test states, so state() is meant for the player's
        // robot and not for its vehicles.
        mission->controller->player->getComponent<Animator>()->controller = "forms-robot";
        return *mission;
    }
    std::string state(const Ref<GameObject>& o) const { return o->getComponent<Animator>()->currentState().name; }
    bool mainCameraOn() const { return mission->camera->getComponent<Camera>()->enabled(); }
    Transform* carCameraTarget() const { return mission->controller->carCamera->getComponent<CarCamera>()->target.get(); }
    Transform* minimapTarget() const { return mission->controller->miniMap->getComponent<MinimapController>()->target.get(); }

    // Declared before mission, so it is capturing before a mission is built and is destroyed after
    // it.
    LogCapture log;
    std::unique_ptr<MissionFixture> mission;
};

TEST_F(PlayerFormsTest, RobotFourTurnsIntoItsCarAfterAPauseAndBack) {
    MissionFixture& m = play(4, 4); // level 4 starts robot 4 at (10, 0, 5), heading 30
    CustomContoller& c = *m.controller;
    const Ref<GameObject> robot = c.Robots[3];
    const Ref<GameObject> car = c.Cars[3];
    ASSERT_EQ(c.player, robot);
    expectAt(robot->transform(), {10, 0, 5});

    c.Transform();
    m.frame();
    EXPECT_EQ(state(robot), "stand");
    m.frames(13); // 0.28 s after the press
    EXPECT_FALSE(c.inVehicle());
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_FALSE(car->activeSelf());
    m.frames(3);
    ASSERT_TRUE(c.inVehicle());
    EXPECT_FALSE(robot->activeSelf());
    EXPECT_TRUE(car->activeSelf());
    // The test scene has no ground (and its car no wheels): the car keeps the robot's footing.
    expectAt(car->transform(), {10, 0, 5});
    expectSameHeading(car->transform(), robot->transform());
    EXPECT_EQ(m.sprite(*c.healtbar), "carface4");
    EXPECT_TRUE(c.carCamera->activeSelf());
    EXPECT_EQ(carCameraTarget(), &car->transform());
    EXPECT_FALSE(mainCameraOn());
    EXPECT_TRUE(c.carCanvas->activeSelf());
    EXPECT_EQ(minimapTarget(), &car->transform());

    // Driven elsewhere and parked, nose up on a kerb; the robot steps out where the car stands,
    // upright with its heading.
    car->transform().setPositionAndRotation({20, 1, 8}, quatFromEuler({-8, 75, 0}));
    c.Transform();
    m.frame();
    EXPECT_FALSE(c.inVehicle());
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_FALSE(car->activeSelf());
    expectAt(robot->transform(), {20, 1, 8});
    EXPECT_NEAR(std::abs(glm::dot(robot->transform().rotation(), quatFromEuler({0, 75, 0}))), 1, 1e-5f);
    EXPECT_EQ(m.sprite(*c.healtbar), "face4");
    EXPECT_TRUE(mainCameraOn());
    EXPECT_FALSE(c.carCamera->activeSelf());
    EXPECT_FALSE(c.carCanvas->activeSelf());
    EXPECT_EQ(m.follow->target.get(), robot->transform().child(2));
    EXPECT_EQ(minimapTarget(), &robot->transform());
}

TEST_F(PlayerFormsTest, PanelsAndCamerasForEachRobotLevelAndGun) {
    // The test panels start with children 0, 1, 2, 3 and 5 shown (level 2's set-up hides 0 and 5).
    struct Case {
        int level, robot;
        bool gunFirst;
        std::set<int> inVehicle, backOnFoot;
    };
    const Case cases[] = {
        {5, 4, false, {3, 5, 9}, {0, 1, 2, 3}},
        // The gun drawn before stays drawn: its fire control returns, child 0 does not.
        {5, 4, true, {3, 5, 9}, {1, 2, 3, 4}},
        // Level 2 never shows child 5 in the vehicle, nor child 0 back on foot, but the way back
        // (9) is there; robot 1 has no gun button.
        {2, 1, false, {3, 9}, {1, 3}},
        {3, 2, false, {3, 5, 9}, {0, 1, 3}},
        // Robot 6's road car is driven like the others' (the flying car's climb and sink, 6 and
        // 7, stay away) but keeps the main camera.
        {5, 6, false, {3, 5, 9}, {0, 1, 2, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "level " << k.level << " robot " << k.robot << (k.gunFirst ? " gun" : ""));
        MissionFixture& m = play(k.level, k.robot);
        CustomContoller& c = *m.controller;
        const Ref<GameObject> car = c.Cars[k.robot - 1];
        if (k.gunFirst) c.GunPickAndHolster();

        c.Transform();
        m.frames(20);
        EXPECT_EQ(shownChildren(c.controlls), k.inVehicle);
        EXPECT_TRUE(c.carCanvas->activeSelf());
        if (k.robot == 6) {
            EXPECT_TRUE(mainCameraOn());
            EXPECT_EQ(m.follow->target.get(), car->transform().child(2));
            EXPECT_FALSE(c.carCamera->activeSelf());
        } else {
            EXPECT_FALSE(mainCameraOn());
            EXPECT_TRUE(c.carCamera->activeSelf());
        }

        c.Transform();
        m.frame();
        EXPECT_EQ(shownChildren(c.controlls), k.backOnFoot);
        EXPECT_EQ(c.gunDrawn(), k.gunFirst);
        EXPECT_EQ(CustomContoller::isRiflePicked, k.gunFirst);
        EXPECT_EQ(state(c.player), k.gunFirst ? "idle" : "stand");
        EXPECT_TRUE(mainCameraOn());
        EXPECT_EQ(m.follow->target.get(), c.player->transform().child(2));
    }
}

// Without ground under it (the test scene has none) each form keeps the footing of the one
// before, so a round trip leaves the car where it was. Robot 6's road car, back from the flying
// car, is the main camera's again; the others' the car camera's.
TEST_F(PlayerFormsTest, CarToFlyingCarAndBackLeavesTheCarWhereItWas) {
    for (const int robot : {4, 6}) {
        SCOPED_TRACE(testing::Message() << "robot " << robot);
        MissionFixture& m = play(5, robot);
        CustomContoller& c = *m.controller;
        const Ref<GameObject> car = c.Cars[robot - 1];
        const Ref<GameObject> flyer = c.FlyingCars[robot - 1];
        c.Transform();
        m.frames(20);
        car->transform().setPositionAndRotation({30, 1, 2}, quatFromEuler({0, -40, 0}));

        c.TransformIntoFlyingCar();
        EXPECT_TRUE(c.inFlyingCar());
        EXPECT_FALSE(car->activeSelf());
        EXPECT_TRUE(flyer->activeSelf());
        expectAt(flyer->transform(), {30, 1, 2});
        expectSameHeading(flyer->transform(), car->transform());
        EXPECT_TRUE(mainCameraOn());
        EXPECT_FALSE(c.carCamera->activeSelf());
        EXPECT_FALSE(c.carCanvas->activeSelf());
        EXPECT_EQ(m.follow->target.get(), flyer->transform().child(2));
        EXPECT_EQ(minimapTarget(), &flyer->transform());
        EXPECT_EQ(shownChildren(c.controlls), (std::set<int>{6, 7, 8, 9}));

        m.frame();
        c.TransformIntoFlyingCar();
        EXPECT_FALSE(c.inFlyingCar());
        EXPECT_TRUE(c.inVehicle());
        EXPECT_TRUE(car->activeSelf());
        EXPECT_FALSE(flyer->activeSelf());
        expectAt(car->transform(), {30, 1, 2});
        EXPECT_TRUE(c.carCanvas->activeSelf());
        if (robot == 6) {
            EXPECT_TRUE(mainCameraOn());
            EXPECT_FALSE(c.carCamera->activeSelf());
            EXPECT_EQ(m.follow->target.get(), car->transform().child(2));
        } else {
            EXPECT_FALSE(mainCameraOn());
            EXPECT_TRUE(c.carCamera->activeSelf());
            EXPECT_EQ(carCameraTarget(), &car->transform());
        }
        EXPECT_EQ(minimapTarget(), &car->transform());
        EXPECT_EQ(shownChildren(c.controlls), (std::set<int>{3, 5, 9}));
    }
}

// The flying car's way back to the robot (child 9 stays up in flight) puts the robot where the
// flying car is and puts the flying car away, its controls with it.
TEST_F(PlayerFormsTest, TheRobotStepsStraightOutOfTheFlyingCar) {
    MissionFixture& m = play(5, 4);
    CustomContoller& c = *m.controller;
    const Ref<GameObject> car = c.Cars[3];
    const Ref<GameObject> flyer = c.FlyingCars[3];
    c.Transform();
    m.frames(20);
    c.TransformIntoFlyingCar();
    flyer->transform().setPositionAndRotation({-12, 0.5f, 40}, quatFromEuler({0, 120, 0}));
    m.frame();

    c.Transform();
    m.frame();
    EXPECT_FALSE(c.inVehicle());
    EXPECT_FALSE(c.inFlyingCar());
    EXPECT_FALSE(flyer->activeSelf());
    EXPECT_FALSE(car->activeSelf());
    EXPECT_TRUE(c.player->activeSelf());
    expectAt(c.player->transform(), {-12, 0.5f, 40});
    expectSameHeading(c.player->transform(), flyer->transform());
    EXPECT_TRUE(mainCameraOn());
    EXPECT_EQ(m.follow->target.get(), c.player->transform().child(2));
    EXPECT_EQ(minimapTarget(), &c.player->transform());
    EXPECT_EQ(shownChildren(c.controlls), (std::set<int>{0, 1, 2, 3}));
}

TEST_F(PlayerFormsTest, DrawingAndHolsteringTheGun) {
    MissionFixture& m = play(5, 4);
    CustomContoller& c = *m.controller;
    GameObject& button = childOf(c.controlls, 2);
    // This is the child the main camera follows, so moving it within the robot changes the view.
    const Transform& anchor = *c.player->transform().child(2);
    PlayerDeath& death = *c.player->getComponent<PlayerDeath>();
    // A copy, because anchor is a reference and its local position changes once the gun is drawn.
    // It is compared again after holstering.
    const Vec3 normalPos = anchor.localPosition();

    c.GunPickAndHolster();
    EXPECT_TRUE(c.gunDrawn());
    EXPECT_TRUE(CustomContoller::isRiflePicked);
    EXPECT_TRUE(death.isPickedKid);
    EXPECT_TRUE(c.redGun->activeSelf());
    EXPECT_EQ(m.sprite(button), "holster");
    EXPECT_FALSE(childOf(c.controlls, 0).activeSelf());
    // Child 4 takes the place of child 0 while the gun is out, and holstering swaps them back.
    EXPECT_TRUE(childOf(c.controlls, 4).activeSelf());
    EXPECT_EQ(state(c.player), "idle");
    EXPECT_NEAR(glm::distance(anchor.localPosition(), c.redRobotCameraPosFire), 0, 1e-5f);
    EXPECT_NEAR(anchor.localEulerAngles().y, c.redRobotCameraRotFire.y, 1e-3f);

    c.GunPickAndHolster();
    EXPECT_FALSE(c.gunDrawn());
    EXPECT_FALSE(CustomContoller::isRiflePicked);
    EXPECT_FALSE(death.isPickedKid);
    EXPECT_FALSE(c.redGun->activeSelf());
    EXPECT_EQ(m.sprite(button), "pick");
    EXPECT_TRUE(childOf(c.controlls, 0).activeSelf());
    EXPECT_FALSE(childOf(c.controlls, 4).activeSelf());
    EXPECT_EQ(state(c.player), "Idle");
    EXPECT_NEAR(glm::distance(anchor.localPosition(), normalPos), 0, 1e-5f);
    EXPECT_NEAR(anchor.localEulerAngles().x, c.normalCameraRotation().x, 1e-3f);
}

TEST_F(PlayerFormsTest, RobotWithoutAGunIsLeftAsItWas) {
    MissionFixture& m = play(5, 1);
    // The failure must leave nothing half done: the controller's state, the static flag and the
    // robot's own flag are all still false afterwards.
    EXPECT_THROW(m.controller->GunPickAndHolster(), MissingReference);
    EXPECT_FALSE(m.controller->gunDrawn());
    EXPECT_FALSE(CustomContoller::isRiflePicked);
    EXPECT_FALSE(m.controller->player->getComponent<PlayerDeath>()->isPickedKid);
}

TEST_F(PlayerFormsTest, LevelOneRobotGetsIntoTheParkedCar) {
    MissionFixture& m = play(1, 3);
    CustomContoller& c = *m.controller;
    // On level 1 the vehicle is the first car whichever robot plays; here it is robot 3.
    const Ref<GameObject> car = c.Cars[0];
    // The reference turns false once its object is destroyed, which is how the test later sees the
    // zone disappear.
    const Ref<GameObject> zone(m.world.findWithTag("car"));
    ASSERT_TRUE(zone);

    c.btnCarPick();
    EXPECT_TRUE(c.inVehicle());
    EXPECT_FALSE(c.player->activeSelf());
    EXPECT_FALSE(c.controlls->activeSelf());
    EXPECT_TRUE(c.carCamera->activeSelf());
    EXPECT_EQ(carCameraTarget(), &car->transform());
    EXPECT_FALSE(mainCameraOn());
    EXPECT_TRUE(c.carCanvas->activeSelf());
    EXPECT_TRUE(c.Destination->activeSelf());
    EXPECT_TRUE(c.Destination->getComponent<MinimapMarker>()->markerActive);
    EXPECT_EQ(minimapTarget(), &car->transform());
    // Getting in is immediate, but the zone's removal is checked only after a frame has passed.
    m.frame();
    EXPECT_FALSE(zone) << "the pick-up zone is taken away";
    EXPECT_TRUE(car) << "not the car with it";

    // A pause while driving: the resume brings the car's controls back, not the robot's.
    c.PauseGame();
    c.ResumeGame();
    EXPECT_FALSE(c.controlls->activeSelf());
    EXPECT_TRUE(c.carCanvas->activeSelf());
}

// The player's form dies (the health system at 0, the form destroyed) and a switch is pressed in
// the same moment, before the lose dialog takes the controls away: the press does nothing and
// nothing touches the destroyed form.
TEST_F(PlayerFormsTest, SwitchesPressedAsThePlayerDiesDoNothing) {
    // One row per switch. before brings the player into the form that will die and is null where
    // that is the starting robot; dying finds that form afterwards; press is the switch tried once
    // it is dead.
    struct Case {
        const char* name;
        int level, robot;
        void (*before)(CustomContoller&, MissionFixture&); // into the form that dies
        GameObject* (*dying)(CustomContoller&);
        void (*press)(CustomContoller&);
    };
    const Case cases[] = {
        {"land the flying car", 7, 2, [](CustomContoller& c, MissionFixture& m) { c.Transform(), m.frames(20), c.TransformIntoFlyingCar(); },
         [](CustomContoller& c) { return c.FlyingCars[1].get(); }, [](CustomContoller& c) { c.TransformIntoFlyingCar(); }},
        {"fly the road car", 7, 2, [](CustomContoller& c, MissionFixture& m) { c.Transform(), m.frames(20); },
         [](CustomContoller& c) { return c.Cars[1].get(); }, [](CustomContoller& c) { c.TransformIntoFlyingCar(); }},
        {"back out of the car", 5, 4, [](CustomContoller& c, MissionFixture& m) { c.Transform(), m.frames(20); },
         [](CustomContoller& c) { return c.Cars[3].get(); }, [](CustomContoller& c) { c.Transform(); }},
        {"into the car", 5, 4, nullptr, [](CustomContoller& c) { return c.player.get(); }, [](CustomContoller& c) { c.Transform(); }},
        {"draw the gun", 6, 3, nullptr, [](CustomContoller& c) { return c.player.get(); },
         [](CustomContoller& c) { c.GunPickAndHolster(); }},
        {"take the parked car", 1, 1, nullptr, [](CustomContoller& c) { return c.player.get(); },
         [](CustomContoller& c) { c.btnCarPick(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MissionFixture& m = play(k.level, k.robot);
        CustomContoller& c = *m.controller;
        // Which body is the player depends on the level and robot, so all of them get both
        // effects. The templates belong to this mission's world and have to be made anew for each
        // case.
        std::vector<GameObject*> bodies = m.robots;
        bodies.push_back(m.level1Player);
        for (GameObject* robot : bodies) {
            auto* death = robot->getComponent<PlayerDeath>();
            death->dieEffect = Template{&m.world.createTemplateObject("Wreck")};
            death->blood = Template{&m.world.createTemplateObject("Splash")};
        }
        if (k.before) k.before(c, m);
        m.frame();
        // Taken after before has run and ahead of the death, so the checks below prove that the
        // press changed nothing, whatever form the case had reached.
        const bool inCar = c.inVehicle(), flying = c.inFlyingCar(), gun = c.gunDrawn();
        // Looked up while the form is alive, since it is needed for the destroy call below.
        GameObject* form = k.dying(c);
        ASSERT_NE(form, nullptr);
        m.gameManager->getComponent<PlayerHealthSystem>()->Life = 0;
        m.world.destroy(*form);
        // The press comes in the frame after the death, while the controls are still up.
        m.frame();
        k.press(c);
        // Forty frames are 0.8 s, so a switch that was only delayed by the 0.3 s pause would show
        // up too, and the lose dialog has time to open.
        m.frames(40);
        EXPECT_EQ(c.inVehicle(), inCar);
        EXPECT_EQ(c.inFlyingCar(), flying);
        EXPECT_EQ(c.gunDrawn(), gun);
        EXPECT_TRUE(c.loseDialog->activeSelf());
    }
    for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << "logged: " << l.text;
    // The lines were checked just above; clearing them keeps TearDown from reporting the same
    // errors twice.
    log.clear();
}

TEST_F(PlayerFormsTest, ASwitchUnderWayWhenThePlayerDiesIsDropped) {
    MissionFixture& m = play(5, 4);
    CustomContoller& c = *m.controller;
    auto* death = c.player->getComponent<PlayerDeath>();
    death->dieEffect = Template{&m.world.createTemplateObject("Wreck")};
    death->blood = Template{&m.world.createTemplateObject("Splash")};
    c.Transform(); // into the car after 0.3 s
    // Five frames are 0.1 s, so the player dies while the 0.3 s pause is still running.
    m.frames(5);
    // Only the health drops here. Unlike in the test above, the robot is not destroyed by hand.
    m.gameManager->getComponent<PlayerHealthSystem>()->Life = 0;
    // This brings the total to 45 frames, or 0.9 s, well past the moment the car would have
    // appeared.
    m.frames(40);
    EXPECT_FALSE(c.inVehicle());
    EXPECT_FALSE(c.Cars[3]->activeSelf()) << "no car comes out of a dead robot";
    EXPECT_TRUE(c.loseDialog->activeSelf());
    for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << "logged: " << l.text;
    log.clear();
}

} // namespace zk
