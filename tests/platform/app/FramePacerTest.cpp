#include "platform/app/FramePacer.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(FramePacer, WithoutVsyncOrWithAVsyncThatDoesNotWaitFramesKeepToTheDisplaysRate) {
    FramePacer p(50); // 20 ms a frame
    struct Case {
        bool vsync;
        double took, sleep;
    };
    for (const Case c :
         {Case{false, 0.002, 0.018}, Case{false, 0.019, 0.001}, Case{false, 0.02, 0}, Case{false, 0.05, 0},
          // The swap waited (about a period): no sleep on top of it.
          Case{true, 0.0199, 0}, Case{true, 0.016, 0},
          // It did not wait (a virtual display): paced a little short of the period.
          Case{true, 0.002, 0.0174}, Case{false, -1, 0}}) {
        p.setVsync(c.vsync);
        EXPECT_NEAR(p.sleepAfter(c.took), c.sleep, 1e-9) << c.vsync << " " << c.took;
    }
    // A frame that drew nothing had no swap to wait in: the rest of the period, vsync or not.
    for (const bool vsync : {true, false}) {
        p.setVsync(vsync);
        EXPECT_NEAR(p.sleepAfterStill(0.002), 0.018, 1e-9) << vsync;
        EXPECT_EQ(p.sleepAfterStill(0.03), 0) << vsync;
        EXPECT_EQ(p.sleepAfterStill(-1), 0) << vsync;
    }
    for (double bad : {0.0, 5.0, 5000.0, -60.0}) {
        p.setRefresh(bad);
        EXPECT_DOUBLE_EQ(p.period(), 1.0 / 60) << bad;
    }
    p.setRefresh(144);
    EXPECT_DOUBLE_EQ(p.period(), 1.0 / 144);
}

} // namespace
} // namespace zk
