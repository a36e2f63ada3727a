#pragma once
// The six robots' prices and stats, the one table both the garage and play read. Each robot has a
// fill (0 to 1) for every stat: the garage shows the fills as its bars, and play uses the value
// the fill stands for on that stat's scale (a fixed amount more for each length of bar), so a
// longer bar is a stronger robot by as much. The scales are anchored on the numbers the mission
// was tuned with, so robot 1 plays as it always has; the robots that cost more have longer bars.
#include <array>
#include <string_view>

namespace zk {

class RobotStats {
public:
    enum Stat {
        Armour,   // how many times the damage of a shot it takes to wear it down as far
        Gun,      // lives a shot takes off an enemy (robots 1 and 2 carry no gun)
        FireRate, // shots a second at most
        Speed,    // walking speed, units a second at full deflection
        Strength, // lives a punch or kick takes off an enemy
        Repair,   // health mended a second (a fraction of the full bar)
        kStats
    };
    static constexpr int kRobots = 6;

    // Robot `robot` (1 to 6; others are taken as the nearest of them).
    static int price(int robot);
    static std::string_view priceLabel(int robot);
    static float fill(int robot, Stat stat);
    static float value(int robot, Stat stat);
    // Robots 1 and 2 fight with their fists alone: their gun fills only keep the scale running.
    static bool hasGun(int robot);
    // What the garage shows of a stat: the fill, or an empty bar for a gun the robot lacks.
    static float shownFill(int robot, Stat stat);
    // What the garage writes beside each bar.
    static std::string_view label(Stat stat);
    // The same for one robot: its Gun bar says it has none.
    static std::string_view label(int robot, Stat stat);
};

} // namespace zk
