#pragma once
// The levels a player has won and their best results, kept in the saved preferences beside the
// progress: "LevelWon.<family>.<N>" is 1 once level N of that family is won, and
// "LevelBest.<family>.<N>" the best result so far, which is the most time left (whole seconds)
// for a level against the clock and the most kills for one without. A level select shows them
// on its buttons (LevelBadge). The robot missions are the family "robot"; the story's scenes are
// "story", numbered from 1 in the order of the build list, and count their kills (their clocks
// are there to be survived, not beaten).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

class LevelResults {
public:
    static constexpr std::string_view kRobot = "robot";
    static constexpr std::string_view kStory = "story";
    enum class Kind { TimeLeft, Kills };
    struct Result {
        bool won = false;
        int best = 0;
    };

    static std::string wonKey(std::string_view family, int level);
    static std::string bestKey(std::string_view family, int level);

    // The saved values a win with `result` changes, for the win's own transaction: the won flag
    // and the best result if this one is better (a negative result counts as 0).
    static std::vector<std::pair<std::string, int>> win(std::string_view family, int level, int result);
    static Result of(std::string_view family, int level);

    // What a button shows: "WON  1:05 LEFT", "WON  12 KILLS", "WON" (no kills to count); empty
    // for a level not won.
    static std::string text(const Result& r, Kind kind);
};

} // namespace zk
