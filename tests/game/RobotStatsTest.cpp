// The robots' numbers: one table both the garage's bars and play read. Robot 1 keeps the numbers
// the mission was tuned with, every robot that costs more is at least as strong in every stat,
// and the shipped mission scene gives the played robot its own numbers.
#include "mission/RobotStats.h"
#include "combat/FightController.h"
#include "combat/PLayerFireController.h"
#include "combat/PlayerHealthSystem.h"
#include "game/GameSession.h"
#include "game/GameStart.h"
#include "mission/CustomContoller.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/core/World.h"
#include "platform/kits/joystick/JoystickDirectControl.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

using S = RobotStats;
constexpr S::Stat kAll[] = {S::Armour, S::Gun, S::FireRate, S::Speed, S::Strength, S::Repair};

TEST(RobotStatsTest, RobotOneKeepsTheTunedNumbersAndDearerRobotsAreNeverWeaker) {
    EXPECT_EQ(S::value(1, S::Armour), 1.0f);
    EXPECT_EQ(S::value(1, S::Speed), 6.5f);
    EXPECT_EQ(S::value(1, S::Strength), 7.0f);
    EXPECT_EQ(S::value(1, S::Repair), 0.0f);
    EXPECT_EQ(S::value(3, S::Gun), 25.0f) << "the first gun's shot as it was";
    for (int r = 2; r <= S::kRobots; ++r) {
        SCOPED_TRACE(r);
        EXPECT_GT(S::price(r), S::price(r - 1));
        for (S::Stat s : kAll) {
            EXPECT_GE(S::fill(r, s), S::fill(r - 1, s)) << S::label(s);
            // A longer bar stands for more, an equal one for the same.
            EXPECT_EQ(S::value(r, s) > S::value(r - 1, s), S::fill(r, s) > S::fill(r - 1, s) && S::value(r, s) > 0)
                << S::label(s);
        }
    }
    EXPECT_EQ(S::value(0, S::Speed), S::value(1, S::Speed)) << "out of range is the nearest robot";
    EXPECT_EQ(S::value(9, S::Gun), S::value(6, S::Gun));
}

// What the player's forms and the health system hold once the mission scene is set up.
TEST(RobotStatsTest, TheMissionGivesThePlayedRobotItsNumbers) {
    struct Case {
        int level, robot;
        int played; // whose numbers: levels 1 and 2 are robot 1's whatever is selected
    };
    for (const Case& c : {Case{9, 1, 1}, Case{9, 5, 5}, Case{12, 3, 3}, Case{2, 4, 1}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", robot " << c.robot);
        GameSession game;
        Options options;
        options.level = c.level;
        options.robot = c.robot;
        startFromCommandLine(game.engine(), options);
        World& world = game.engine().world();
        CustomContoller* mission = nullptr;
        for (int i = 0; i < 600 && !(mission = world.findObjectOfType<CustomContoller>()); ++i)
            game.engine().frame(1.0 / 60, 1.0 / 60);
        ASSERT_NE(mission, nullptr);
        GameObject& robot = *mission->player;
        const auto* health = world.find("GameManager")->getComponent<PlayerHealthSystem>();
        EXPECT_EQ(health->armour, S::value(c.played, S::Armour));
        EXPECT_EQ(health->repair, S::value(c.played, S::Repair));
        EXPECT_EQ(robot.getComponent<FightController>()->blow, S::value(c.played, S::Strength));
        const auto* gun = robot.getComponent<PLayerFireController>();
        ASSERT_EQ(gun != nullptr, c.played >= 3) << "robots 3 to 6 carry the gun";
        EXPECT_EQ(S::hasGun(c.played), gun != nullptr) << "the garage's table says the same";
        if (gun) {
            EXPECT_EQ(gun->damage, S::value(c.played, S::Gun));
            EXPECT_EQ(gun->fireRate, S::value(c.played, S::FireRate));
        }
        std::vector<JoystickDirectControl*> sticks;
        mission->controlls->getComponentsInChildren(sticks, true);
        int walking = 0;
        for (const JoystickDirectControl* stick : sticks) {
            if (stick->character.get() != &robot.transform()) continue;
            ++walking;
            EXPECT_EQ(stick->moveSpeed, S::value(c.played, S::Speed));
        }
        EXPECT_EQ(walking, 1) << "one stick walks the robot";
    }
}

} // namespace
} // namespace zk
