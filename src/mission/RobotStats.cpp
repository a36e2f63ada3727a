#include "mission/RobotStats.h"

#include <algorithm>

namespace zk {
namespace {

struct Scale {
    const char* label;
    int anchor;        // the robot whose value the scale is tuned to
    float anchorValue; // that robot's value, exactly
    float perBar;      // how much more a bar longer by its whole length stands for
};

// Anchored on the numbers the mission was tuned with: robot 1's armour 1 (a gunner's damage as it
// is dealt), 6.5 units a second, blows of 7 lives and no repair (its short repair bar is the
// scale's zero), and robot 3's shot of 25 lives, the first robot with a gun.
constexpr std::array<Scale, RobotStats::kStats> kScales{{
    {"Armour", 1, 1.0f, 2.0f},
    {"Gun", 3, 25.0f, 50.0f},
    {"Fire rate", 3, 3.5f, 7.0f},
    {"Speed", 1, 6.5f, 10.0f},
    {"Strength", 1, 7.0f, 20.0f},
    {"Repair", 1, 0.0f, 0.0125f},
}};

struct Robot {
    int price;
    const char* priceLabel;
    bool gun;
    std::array<float, RobotStats::kStats> fills;
};

// In the order of the garage's display models, robot 1 first.
constexpr std::array<Robot, RobotStats::kRobots> kTable{{
    {0, " ", false, {0.3f, 0.1f, 0.2f, 0.35f, 0.3f, 0.2f}},
    {300, "300 $", false, {0.35f, 0.1f, 0.25f, 0.4f, 0.35f, 0.25f}},
    {1000, "1000 $", true, {0.5f, 0.3f, 0.35f, 0.6f, 0.45f, 0.35f}},
    {2000, "2000 $", true, {0.7f, 0.6f, 0.5f, 0.75f, 0.7f, 0.8f}},
    {3000, "3000 $", true, {0.9f, 0.93f, 0.82f, 0.91f, 0.85f, 0.95f}},
    {4000, "4000 $", true, {0.95f, 0.96f, 0.88f, 0.94f, 0.89f, 0.97f}},
}};

const Robot& robotAt(int robot) {
    return kTable[static_cast<std::size_t>(std::clamp(robot, 1, RobotStats::kRobots) - 1)];
}

bool gunStat(RobotStats::Stat stat) { return stat == RobotStats::Gun || stat == RobotStats::FireRate; }

} // namespace

int RobotStats::price(int robot) { return robotAt(robot).price; }

std::string_view RobotStats::priceLabel(int robot) { return robotAt(robot).priceLabel; }

float RobotStats::fill(int robot, Stat stat) { return robotAt(robot).fills[static_cast<std::size_t>(stat)]; }

float RobotStats::value(int robot, Stat stat) {
    const Scale& s = kScales[static_cast<std::size_t>(stat)];
    // A bar shorter than the anchor's stands for less, though never below nothing.
    return std::max(0.0f, s.anchorValue + s.perBar * (fill(robot, stat) - fill(s.anchor, stat)));
}

std::string_view RobotStats::label(Stat stat) { return kScales[static_cast<std::size_t>(stat)].label; }

bool RobotStats::hasGun(int robot) { return robotAt(robot).gun; }

float RobotStats::shownFill(int robot, Stat stat) { return gunStat(stat) && !hasGun(robot) ? 0.0f : fill(robot, stat); }

std::string_view RobotStats::label(int robot, Stat stat) {
    return stat == Gun && !hasGun(robot) ? std::string_view("No gun") : label(stat);
}

} // namespace zk
