// Every mission with every robot that may play it (robot 1 on levels 1 to 15, robots 2 to 5 on
// levels 3 to 15, as the level select allows, and robot 6 on levels 3 to 20 through --level):
// first a tour of the form switches the level offers, each checked as a player would see it (the
// view follows the new form, it stands on the ground, the way back is on screen); then the
// autopilot plays the mission out, and each switch it makes is checked too. What each mission
// came to is printed, not judged: how often the autopilot wins is another matter.
//
// The sanitizer build, whose frames cost some fifteen times as much, tours one level a robot and
// plays none out.
#include "MissionRun.h"

#include "combat/PlayerHealthSystem.h"
#include "game/Autopilot.h"
#include "mission/CustomContoller.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zk {
namespace {

#if defined(ZK_SANITIZED)
constexpr bool kPlayOut = false;
#else
constexpr bool kPlayOut = true;
#endif
// Play out: the longest countdown is 600 s; a level without one is left after this long.
constexpr double kLongest = 620;
// A switch the autopilot makes is looked at once the new form has settled.
constexpr int kSettleFrames = 90;

bool isOpen(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

struct Step {
    const char* press;
    const char* back; // the way back that must be on screen after it
};

// The switches the level's panels offer, from the robot and back to it.
std::vector<Step> tourOf(int level) {
    const Step toCar{"Transform", "Transform"}, toRobot{"Transform", "Transform"};
    const Step fly{"TransformIntoFlyingCar", "TransformIntoFlyingCar"},
        land{"TransformIntoFlyingCar", "TransformIntoFlyingCar"};
    if (level == 1) return {}; // the parked car, once the robot has walked to it: the autopilot's
    if (level == 2) return {toCar, toRobot};
    return {toCar, fly, land, toRobot, toCar, fly, toRobot};
}

class MissionMatrix : public ::testing::Test {
protected:
    // Tours and plays out level `level` with `robot`; the failures say which.
    void play(int level, int robot) {
        SCOPED_TRACE(testing::Message() << "level " << level << ", robot " << robot);
        LogCapture log;
        MissionRun run;
        std::string why;
        ASSERT_TRUE(run.start(level, robot, why)) << why;
        CustomContoller& c = *run.controller();
        auto* health = run.world().findObjectOfType<PlayerHealthSystem>();
        ASSERT_NE(health, nullptr);
        int checked = 0;
        for (const Step& step : tourOf(level)) {
            const std::string from = run.form() ? run.form()->name() : "?";
            health->Life = 1; // the tour is about the switches, not the fight around them
            ASSERT_TRUE(run.switchForm(step.press)) << "from " << from << ": no button to " << step.press;
            EXPECT_EQ(run.formTrouble(step.back), "") << step.press << " from " << from;
            ++checked;
        }

        std::string outcome = "toured";
        double seconds = 0;
        if (kPlayOut) {
            run.autopilot(level, robot);
            bool car = c.inVehicle(), flying = c.inFlyingCar();
            int checkAt = -1;
            const int frames = static_cast<int>(kLongest * 60);
            for (int f = 0; f < frames && !Application::isQuitRequested(); ++f) {
                run.frame();
                if (c.inVehicle() != car || c.inFlyingCar() != flying) {
                    car = c.inVehicle();
                    flying = c.inFlyingCar();
                    checkAt = f + kSettleFrames;
                }
                const bool over = c.completionStarted() || isOpen(c.loseDialog) || isOpen(c.timeDialog) ||
                                  isOpen(c.winDialog) || health->Life <= 0;
                if (f == checkAt && !over) {
                    // Level 1's parked car is driven to the end of the level: no way back is offered.
                    EXPECT_EQ(run.formTrouble(level == 1 || !car ? "" : "Transform"), "")
                        << "after the autopilot's switch at " << f / 60 << " s";
                    ++checked;
                }
            }
            const Autopilot* pilot = Autopilot::running();
            if (pilot && !pilot->played().empty()) {
                outcome = pilot->played().front().outcome;
                seconds = pilot->played().front().seconds;
            } else {
                outcome = "unfinished";
            }
        }
        for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
        std::printf("[ matrix   ] level %2d robot %d: %-10s %6.1f s, %d switches checked\n", level, robot,
                    outcome.c_str(), seconds, checked);
    }
    // Each level of `first` to `last` (the sanitizer build: the first only).
    void levels(int first, int last, int robot) {
        for (int level = first; level <= (kPlayOut ? last : first); ++level) play(level, robot);
    }
};

TEST_F(MissionMatrix, RobotOne) {
    play(1, 1);
    levels(2, 15, 1);
}
TEST_F(MissionMatrix, RobotTwo) { levels(3, 15, 2); }
TEST_F(MissionMatrix, RobotThree) { levels(3, 15, 3); }
TEST_F(MissionMatrix, RobotFour) { levels(3, 15, 4); }
TEST_F(MissionMatrix, RobotFive) { levels(3, 15, 5); }
TEST_F(MissionMatrix, RobotSix) { levels(3, 20, 6); }

} // namespace
} // namespace zk
