#pragma once
// The story keys of the saved progress: one family of five keys for each group of five story
// levels ("LevelOpenSuv_lvl1" to "LevelOpenSuv_lvl5" for Story 1, "LevelOpenZoom_lvl..." for
// Story 2, "LevelOpenBoos_lvl..." for Story 3). Key N (1 to 4) at exactly 1 unlocks the group's
// button N + 1. A win of the group's level N sets key N, so key 5 says the group's last level is
// won, and the three key 5s together open the sixteenth level.
#include <string>

namespace zk {

class StoryProgress {
public:
    static constexpr int kGroups = 3;
    static constexpr int kLevelsPerGroup = 5;
    static constexpr int kLevels = kGroups * kLevelsPerGroup;

    // group 0 to 2, number 1 to 5.
    static std::string key(int group, int number);
    // The key a win of story level 1 to 15 sets; empty for any other number.
    static std::string winKey(int level);
};

} // namespace zk
