// The robot missions as a player meets them: the shipped mission scene and levels, in this
// process, driven through the on-screen controls or by the autopilot.
#include "MissionRun.h"

#include "camera/CameraShake.h"
#include "combat/PlayerHealthSystem.h"
#include "game/PilotRoute.h"
#include "mission/CustomContoller.h"
#include "opponents/gunners/FireController.h"
#include "opponents/gunners/Shooter.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/input/Input.h"
#include "platform/kits/paths/PathGizmo.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zk {
namespace {

bool isOpen(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// The tanks' shield (no gunner hurts the player while it stands) stands only in frames in which a
// tank that strikes at the player has its barrel against something else; and a mission starts
// with it down, whatever the last one left.
TEST(RobotMissions, TheTanksShieldStandsOnlyWhileATankStrikingThePlayerIsBlocked) {
    MissionRun run;
    std::string why;
    ASSERT_TRUE(run.start(12, 1, why)) << why;
    run.autopilot(12, 1);
    std::vector<GameObject*> tanks;
    int shielded = 0, unexplained = 0, frames = 0;
    for (; frames < 60 * 150 && !Application::isQuitRequested(); ++frames) {
        run.frame();
        if (!FireController::behiendTheHouse) continue;
        ++shielded;
        run.world().findAllWithTag("Enemy", tanks);
        bool striking = false;
        for (GameObject* t : tanks)
            if (const auto* fire = t->getComponent<FireController>(); fire && fire->amITank)
                striking |= t->getComponent<Shooter>()->isPlayerHitted;
        unexplained += !striking;
    }
    EXPECT_EQ(unexplained, 0) << shielded << " of " << frames << " frames shielded";
    EXPECT_LT(shielded, frames / 10);

    // The same mission again (its briefing up, no tank yet), after this one left the flag up.
    FireController::behiendTheHouse = true;
    run.engine().scenes().loadScene("Gameplay");
    run.frames(3);
    ASSERT_NE(run.controller(), nullptr);
    EXPECT_FALSE(FireController::behiendTheHouse);
}

// The navigation mesh has no floor under the city's buildings: one there, walled in, was where
// routes into a building ended (the autopilot walked into a wall till the clock ran out) and
// where agents placed near a wall could be put.
TEST(RobotMissions, NoWayLeadsUnderABuilding) {
    MissionRun run;
    std::string why;
    ASSERT_TRUE(run.start(9, 1, why)) << why;
    const auto* nav = run.world().system<NavSystem>();
    ASSERT_TRUE(nav && nav->navMesh().isValid());
    std::vector<GameObject*> buildings;
    run.world().findAllWithTag("crash", buildings);
    ASSERT_GT(buildings.size(), 100u);
    int under = 0;
    std::string first;
    for (const GameObject* b : buildings) {
        const Transform& t = b->transform();
        const Vec3 at = t.position(), size = t.lossyScale();
        const float floorY = at.y - size.y / 2;
        Vec3 snapped;
        if (!nav->navMesh().nearestPoint(Vec3(at.x, floorY + 0.1f, at.z), snapped, Vec3(2, 1, 2))) continue;
        if (std::fabs(snapped.x - at.x) < size.x / 2 && std::fabs(snapped.z - at.z) < size.z / 2 &&
            snapped.y < floorY + 1) {
            if (under++ == 0) first = std::to_string(at.x) + ", " + std::to_string(at.z);
        }
    }
    EXPECT_EQ(under, 0) << "of " << buildings.size() << " buildings, the first at " << first;
}

// The last criminals fall a second before the clock would run out: the clock stops with them,
// and the two seconds' wait for the success dialog ends in a win that pays and unlocks.
TEST(RobotMissions, AWinInTheLastSecondsIsNotLostToTheClockInTheWaitForItsDialog) {
    MissionRun run;
    std::string why;
    ASSERT_TRUE(run.start(5, 1, why)) << why;
    CustomContoller& c = *run.controller();
    auto* health = run.world().findObjectOfType<PlayerHealthSystem>();
    ASSERT_NE(health, nullptr);
    const int cash = Prefs::getInt("myCash");
    std::vector<GameObject*> enemies;
    while (c.remainingTime() > 1) {
        health->Life = 1; // a player who holds out to the end
        run.frame();
        ASSERT_FALSE(isOpen(c.timeDialog)) << "the clock ran out before the test's last second";
    }
    run.world().findAllWithTag("Enemy", enemies);
    ASSERT_EQ(static_cast<int>(enemies.size()), 7) << "six criminals and the tank";
    for (GameObject* e : enemies) e->getComponent<Shooter>()->lives = 0;
    for (int i = 0; i < 60 * 5 && !isOpen(c.winDialog) && !isOpen(c.timeDialog); ++i) {
        health->Life = 1;
        run.frame();
    }
    EXPECT_TRUE(c.completionStarted());
    EXPECT_TRUE(isOpen(c.winDialog));
    EXPECT_FALSE(isOpen(c.timeDialog));
    EXPECT_GT(c.remainingTime(), 0);
    EXPECT_EQ(Prefs::getInt("LevelOpen"), 6);
    EXPECT_EQ(Prefs::getInt("myCash"), cash + 200);
}

// Each switch puts the new form on the ground where the old one was: the cars rest on their
// wheels, lower than the one unit the switches used to raise and lower them by, so the robot
// walked under the road after every car trip. And the view follows the new form.
TEST(RobotMissions, EachFormStandsOnTheGroundAfterEachSwitch) {
    struct Step {
        const char* press;
        const char* back; // the way back that must be on screen then
    };
    const Step tour[] = {{"Transform", "Transform"},
                         {"TransformIntoFlyingCar", "TransformIntoFlyingCar"},
                         {"TransformIntoFlyingCar", "TransformIntoFlyingCar"},
                         {"Transform", "Transform"},
                         {"Transform", "Transform"},
                         {"TransformIntoFlyingCar", "TransformIntoFlyingCar"},
                         {"Transform", "Transform"}};
    MissionRun run;
    std::string why;
    ASSERT_TRUE(run.start(5, 1, why)) << why;
    auto* health = run.world().findObjectOfType<PlayerHealthSystem>();
    for (const Step& step : tour) {
        SCOPED_TRACE(testing::Message() << step.press << " into " << (run.form() ? run.form()->name() : "?"));
        health->Life = 1;
        ASSERT_TRUE(run.switchForm(step.press)) << "no button to " << step.press;
        EXPECT_EQ(run.formTrouble(step.back), "");
    }
}

// Robot 6's road car: it has the driving controls, drives, and the view goes with it, also when
// it comes back from the flying car.
TEST(RobotMissions, RobotSixsRoadCarDrivesAndIsFollowedAlsoAfterAFlight) {
    for (const bool flownFirst : {false, true}) {
        SCOPED_TRACE(flownFirst ? "back from the flying car" : "straight from the robot");
        MissionRun run;
        std::string why;
        ASSERT_TRUE(run.start(16, 6, why)) << why;
        CustomContoller& c = *run.controller();
        ASSERT_TRUE(run.switchForm("Transform"));
        if (flownFirst) {
            ASSERT_TRUE(run.switchForm("TransformIntoFlyingCar"));
            ASSERT_TRUE(run.switchForm("TransformIntoFlyingCar"));
        }
        ASSERT_TRUE(c.inVehicle());
        ASSERT_FALSE(c.inFlyingCar());
        EXPECT_EQ(run.formTrouble("Transform"), "");
        EXPECT_TRUE(c.carCanvas->activeInHierarchy()) << "the driving controls";
        const Vec3 from = run.form()->transform().position();
        run.hands().hold({0, 1});
        run.seconds(3);
        run.hands().letGo();
        EXPECT_GT(flatDistance(run.form()->transform().position(), from), 5) << "it drove";
        EXPECT_EQ(run.formTrouble("Transform"), "") << "the view went with it";
    }
}

// Level 2: in the car, the way back to the robot is on screen, and takes it.
TEST(RobotMissions, OnLevelTwoThePlayerCanLeaveTheCar) {
    MissionRun run;
    std::string why;
    ASSERT_TRUE(run.start(2, 1, why)) << why;
    ASSERT_TRUE(run.switchForm("Transform"));
    ASSERT_TRUE(run.controller()->inVehicle());
    EXPECT_EQ(run.formTrouble("Transform"), "");
    ASSERT_TRUE(run.switchForm("Transform"));
    EXPECT_FALSE(run.controller()->inVehicle());
    EXPECT_EQ(run.formTrouble("Transform"), "");
}

// The blood bar follows the blood level, which drains a two-hundredth a second of play.
TEST(RobotMissions, TheBloodBarFollowsTheBloodLevel) {
    MissionRun run;
    std::string why;
    ASSERT_TRUE(run.start(3, 1, why)) << why;
    auto* health = run.world().findObjectOfType<PlayerHealthSystem>();
    ASSERT_NE(health, nullptr);
    for (int second = 1; second <= 20; ++second) {
        health->Life = 1;
        run.seconds(1);
    }
    EXPECT_NEAR(PlayerHealthSystem::bloodLife, 0.9f, 0.01f);
    EXPECT_NEAR(health->bloodBar->fillAmount(), PlayerHealthSystem::bloodLife, 1e-4f);
}

// The criminals' shells stop in the player they are fired at, and vanish where they meet the
// ground, instead of falling through it for the rest of their five seconds.
TEST(RobotMissions, EnemyShellsStickInThePlayerAndVanishOnTheGround) {
    MissionRun run;
    std::string why;
    ASSERT_TRUE(run.start(5, 1, why)) << why;
    auto* health = run.world().findObjectOfType<PlayerHealthSystem>();
    std::vector<GameObject*> shells;
    int stuck = 0, seen = 0, underground = 0;
    std::vector<const GameObject*> counted;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        health->Life = 1;
        run.frame();
        const GameObject* player = run.form();
        run.world().findAllWithTag("Bullet", shells);
        for (const GameObject* shell : shells) {
            if (shell->name() != "EnemyArrow(Clone)") continue;
            if (std::find(counted.begin(), counted.end(), shell) == counted.end()) {
                counted.push_back(shell);
                ++seen;
            }
            if (player && shell->transform().parent() && shell->transform().isChildOf(player->transform())) ++stuck;
            if (shell->transform().position().y < -0.5f) ++underground;
        }
    }
    ASSERT_GT(seen, 10) << "the criminals fired";
    EXPECT_GT(stuck, 0) << "no shell of " << seen << " stopped in the player";
    EXPECT_EQ(underground, 0) << "frames of shells under the ground";
}

// Two on-screen controls tapped in consecutive frames (the second finger comes down as the first
// lifts), with the mouse or with two fingers: both act.
TEST(RobotMissions, TwoControlsTappedOneFrameApartBothAct) {
    for (const bool fingers : {false, true}) {
        SCOPED_TRACE(fingers ? "two fingers" : "the mouse");
        MissionRun run;
        std::string why;
        ASSERT_TRUE(run.start(5, 3, why)) << why;
        CustomContoller& c = *run.controller();
        Button* gun = run.hands().find("GunPickAndHolster");
        Button* pause = run.hands().find("PauseGame");
        ASSERT_TRUE(gun && pause);
        const Vec2 onGun = gun->screenRect().center(), onPause = pause->screenRect().center();
        const auto tap = [&](int finger, bool down, Vec2 at) {
            if (fingers) Input::queueTouch(finger, down ? TouchPhase::Began : TouchPhase::Ended, at);
            else Input::queuePointer(0, down, at);
        };
        tap(1, true, onGun);
        run.frame();
        tap(1, false, onGun);
        tap(2, true, onPause);
        run.frame();
        tap(2, false, onPause);
        run.frame();
        EXPECT_TRUE(c.gunDrawn());
        EXPECT_TRUE(isOpen(c.pauseDialog));
    }
}

// The view shakes where a player expects it: a shell in the player, and his vehicle blowing up.
TEST(RobotMissions, HitsAndExplosionsShakeTheView) {
    MissionRun run;
    std::string why;
    ASSERT_TRUE(run.start(5, 1, why)) << why;
    auto* health = run.world().findObjectOfType<PlayerHealthSystem>();
    CameraShake::Shakeduration = 0;
    bool shaken = false;
    for (int frame = 0; frame < 60 * 40 && !shaken; ++frame) {
        health->Life = 1;
        run.frame();
        shaken = CameraShake::Shakeduration > 0;
    }
    EXPECT_TRUE(shaken) << "no shell that hit the player shook the view";

    ASSERT_TRUE(run.switchForm("Transform"));
    CameraShake::Shakeduration = 0;
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->getComponent<CameraShake>(), nullptr) << "the car's camera shakes too";
    health->Life = 0;
    run.frame();
    EXPECT_GE(CameraShake::Shakeduration, 0.5f) << "the car blew up";
}

// F2 shows the routes the enemies patrol, and hides them again.
TEST(RobotMissions, FTwoShowsThePatrolRoutes) {
    MissionRun run;
    std::string why;
    ASSERT_TRUE(run.start(3, 1, why)) << why;
    run.seconds(5); // the first criminals and their routes
    const auto shown = [&] {
        int lines = 0;
        std::vector<PathGizmo*> gizmos;
        for (GameObject* root : run.world().roots()) {
            root->getComponentsInChildren(gizmos);
            for (const PathGizmo* gizmo : gizmos)
                if (const auto* line = gizmo->getComponent<LineRenderer>();
                    line && line->enabled() && line->points.size() >= 2)
                    ++lines;
        }
        return lines;
    };
    EXPECT_EQ(shown(), 0);
    for (const int expectShown : {1, 0}) {
        Input::queueKey(Key::F2, true);
        run.frame();
        Input::queueKey(Key::F2, false);
        run.frame();
        EXPECT_EQ(shown() > 0, expectShown == 1);
    }
}

} // namespace
} // namespace zk
