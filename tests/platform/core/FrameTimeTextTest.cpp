#include "platform/core/FrameTimeText.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

// The read-out of FrameTimeDisplay and of the desktop's F3: the first frame as it is, then a
// tenth of each new one.
TEST(FrameTimeText, AveragesFramesAndShowsMillisecondsAndRate) {
    EXPECT_FLOAT_EQ(FrameTimeText::smooth(0, 0.02f), 0.02f);
    EXPECT_FLOAT_EQ(FrameTimeText::smooth(0.02f, 0.12f), 0.03f);
    EXPECT_EQ(FrameTimeText::format(1.0f / 60), "16.7 ms (60 fps)");
}

} // namespace
} // namespace zk
