/*
 * Builds the saved keys' names by joining a group's prefix to a number.
 */
#include "frontend/StoryProgress.h"

#include <array>
#include <string_view>

namespace zk {
namespace {
constexpr std::array<std::string_view, StoryProgress::kGroups> kFamilies{"LevelOpenSuv_lvl", "LevelOpenZoom_lvl",
                                                                         "LevelOpenBoos_lvl"};
} // namespace

std::string StoryProgress::key(int group, int number) {
    // at() throws on a group outside 0 to 2.
    return std::string(kFamilies.at(static_cast<std::size_t>(group))) + std::to_string(number);
}

std::string StoryProgress::winKey(int level) {
    if (level < 1 || level > kLevels) return {};
    // Level 7 gives group 1 and number 2: "LevelOpenZoom_lvl2".
    return key((level - 1) / kLevelsPerGroup, (level - 1) % kLevelsPerGroup + 1);
}

} // namespace zk
