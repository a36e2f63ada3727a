#include "mission/ScoreMeter.h"

#include "platform/core/TypeBuilder.h"

#include <array>
#include <string_view>
#include <utility>

namespace zk {

ZK_DEFINE_TYPE(ScoreMeter, "ScoreMeter")

void ScoreMeter::describe(TypeBuilder<ScoreMeter>& t) { t.op("addScore", &ScoreMeter::addScore); }

void ScoreMeter::start() { Pakistan = India = Srilanka = China = Rusia = UK = 0; }

void ScoreMeter::addScore(std::string playerName) {
    // Exact names: only the first of them is a scene object of its own, the others are spawned
    // copies of templates and carry the engine's "(Clone)" suffix.
    static const std::array<std::pair<std::string_view, int*>, 6> countries{{
        {"Pakistan", &Pakistan},
        {"India(Clone)", &India},
        {"Srilanka(Clone)", &Srilanka},
        {"China(Clone)", &China},
        {"Rusia(Clone)", &Rusia},
        {"UK(Clone)", &UK},
    }};
    for (const auto& [name, count] : countries)
        if (playerName == name) {
            ++*count;
            return;
        }
}

} // namespace zk
