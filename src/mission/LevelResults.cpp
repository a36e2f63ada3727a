/*
 * Turns mission outcomes into saved values and back into button text. The write side only builds
 * key and value pairs, which the caller commits together with its other progress; the read side
 * looks the same keys up again.
 */
#include "mission/LevelResults.h"

#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <fmt/format.h>

namespace zk {

std::string LevelResults::wonKey(std::string_view family, int level) {
    return fmt::format("LevelWon.{}.{}", family, level);
}

std::string LevelResults::bestKey(std::string_view family, int level) {
    return fmt::format("LevelBest.{}.{}", family, level);
}

std::vector<std::pair<std::string, int>> LevelResults::win(std::string_view family, int level, int result) {
    std::vector<std::pair<std::string, int>> values{{wonKey(family, level), 1}};
    const std::string best = bestKey(family, level);
    const int r = std::max(result, 0);
    // The hasKey test lets a first win with 0 be stored, since 0 never beats a missing value read
    // as 0. With 12 saved, a 9 or another 12 adds nothing and a 15 replaces it.
    if (!Prefs::hasKey(best) || Prefs::getInt(best) < r) values.emplace_back(best, r);
    return values;
}

LevelResults::Result LevelResults::of(std::string_view family, int level) {
    return {Prefs::getInt(wonKey(family, level)) == 1, std::max(Prefs::getInt(bestKey(family, level)), 0)};
}

std::string LevelResults::text(const Result& r, Kind kind) {
    if (!r.won) return {};
    // A level won without a kill (the robots woken, the car driven home) has nothing to count.
    if (kind == Kind::Kills && r.best == 0) return "WON";
    if (kind == Kind::Kills) return fmt::format("WON  {} {}", r.best, r.best == 1 ? "KILL" : "KILLS");
    // Minutes are not split into hours: 65 gives 1:05 and 3600 gives 60:00.
    return fmt::format("WON  {}:{:02} LEFT", r.best / 60, r.best % 60);
}

} // namespace zk
