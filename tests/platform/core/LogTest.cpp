/*
 * Checks that log captures nest: a line goes to the innermost live capture alone, and the outer
 * one receives lines again once the inner leaves scope.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace zk {

TEST(Log, CaptureRecordsLinesAndNests) {
    LogCapture outer;
    Log::info("kills {}", 3);
    {
        LogCapture inner;
        Log::warn("inner only");
        EXPECT_TRUE(inner.contains("inner only"));
        EXPECT_EQ(inner.count(LogLevel::Warning), 1);
    }
    Log::error("after");
    ASSERT_EQ(outer.lines().size(), 2u);
    EXPECT_EQ(outer.lines()[0].text, "kills 3");
    EXPECT_EQ(outer.lines()[1].level, LogLevel::Error);
    EXPECT_FALSE(outer.contains("inner only"));
}

} // namespace zk
