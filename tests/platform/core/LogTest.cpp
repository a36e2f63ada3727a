#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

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

// A log file that takes no writes was taken and said nothing: it is tried at once, and a
// failure later is kept for the close.
TEST(Log, AFileThatTakesNoLinesIsSaidToFail) {
    std::string why;
    EXPECT_FALSE(Log::openFile("/dev/full", &why));
    EXPECT_EQ(why, "No space left on device");
    EXPECT_FALSE(Log::openFile("/no/such/dir/zk.log", &why));
    EXPECT_EQ(why, "No such file or directory");
    const std::string path = testing::TempDir() + "/zk-log-test.log";
    std::remove(path.c_str());
    ASSERT_TRUE(Log::openFile(path, &why)) << why;
    {
        LogCapture quiet;
        Log::info("a line");
    }
    EXPECT_TRUE(Log::closeFile(&why));
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "[info] log opened");
    EXPECT_EQ(second, "[info] a line");
    std::remove(path.c_str());
}

} // namespace zk
