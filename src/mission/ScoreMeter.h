#pragma once
// Points per country, earned by killing the gunners that carry the country's name, for the
// country score board. On the mission's game manager; the counts are process-wide and start
// from zero whenever a score meter first runs.
#include "platform/core/Behaviour.h"

#include <string>

namespace zk {

template <class T> class TypeBuilder;

class ScoreMeter : public Behaviour {
    ZK_TYPE(ScoreMeter)

    static inline int Pakistan = 0;
    static inline int India = 0;
    static inline int Srilanka = 0;
    static inline int China = 0;
    static inline int Rusia = 0;
    static inline int UK = 0;

    static void describe(TypeBuilder<ScoreMeter>& t);

    void start() override;
    void addScore(std::string playerName);
};

} // namespace zk
