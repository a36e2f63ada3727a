/*
 * Checks that a new meter clears the static country counters and that names are matched exactly,
 * including case and suffix.
 */
#include "mission/ScoreMeter.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <array>

namespace zk {

TEST(ScoreMeterTest, ExactNamesScoreAndAFreshMeterStartsFromZero) {
    ScoreMeter::Pakistan = ScoreMeter::UK = 7; // earned in an earlier scene
    World world;
    auto* meter = world.createObject("GameManager").addComponent<ScoreMeter>();
    world.step(0.02);
    EXPECT_EQ(ScoreMeter::Pakistan, 0);
    EXPECT_EQ(ScoreMeter::UK, 0);

    // Pakistan scores only without the suffix and the others only with it, so "Pakistan(Clone)",
    // "India", "uk(Clone)" and the empty name add nothing, while India reaches 2.
    for (const char* name : {"Pakistan", "India(Clone)", "India(Clone)", "Srilanka(Clone)", "China(Clone)", "Rusia(Clone)",
                             "UK(Clone)", "India", "Pakistan(Clone)", "uk(Clone)", ""})
        meter->addScore(name);
    const std::array<int, 6> counts{ScoreMeter::Pakistan, ScoreMeter::India, ScoreMeter::Srilanka,
                                    ScoreMeter::China,    ScoreMeter::Rusia, ScoreMeter::UK};
    EXPECT_EQ(counts, (std::array<int, 6>{1, 2, 1, 1, 1, 1}));
}

} // namespace zk
