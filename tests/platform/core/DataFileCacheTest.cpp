/*
 * Checks a cache that asks a caller's loader for a named item and keeps the answer, including a
 * null one. The loader notes each call in a list, so the test can tell a kept answer from a fresh
 * load.
 */
#include "platform/core/DataFileCache.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(DataFileCacheTest, LoadsEachNameOnceMissesIncludedAndRefusesPaths) {
    DataFileCache<int> cache("number", "first");
    std::vector<std::string> loads;
    auto load = [&](const std::string& dir, std::string_view name) -> std::shared_ptr<const int> {
        loads.push_back(dir + "/" + std::string(name));
        if (name == "none") return nullptr;
        // The value is the name's length, so "one" loads as 3 and cannot be confused with the 7
        // added later.
        return std::make_shared<const int>(static_cast<int>(name.size()));
    };

    LogCapture log;
    const auto three = cache.get("one", load);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(cache.get("one", load), three);
    EXPECT_EQ(cache.get("none", load), nullptr);
    EXPECT_EQ(cache.get("none", load), nullptr);
    for (const char* path : {"../one", "sub/one", "sub\\one"}) EXPECT_EQ(cache.get(path, load), nullptr) << path;
    EXPECT_EQ(cache.get("../one", load), nullptr);
    EXPECT_EQ(loads, (std::vector<std::string>{"first/one", "first/none"})) << "paths never reach the loader";
    // Asked for twice, yet reported once.
    EXPECT_EQ(log.count("number \"../one\": names a path"), 1);

    cache.add("one", std::make_shared<const int>(7));
    EXPECT_EQ(*cache.get("one", load), 7) << "what is added wins over a file";

    cache.setDir("second");
    EXPECT_EQ(cache.dir(), "second");
    EXPECT_EQ(*cache.get("one", load), 3) << "a new directory forgets what was kept";
    cache.clear();
    cache.get("one", load);
    // The 7 added by hand caused no load; setDir() and clear() each caused one.
    EXPECT_EQ(loads, (std::vector<std::string>{"first/one", "first/none", "second/one", "second/one"}));
}

} // namespace
} // namespace zk
