// The headless run's summary line: every value as it was set, keys in order.
#include "platform/app/Summary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fmt/format.h>
#include <string>

namespace zk {
namespace {

TEST(SummaryTest, KeepsEveryValueAndKeyInOrder) {
    Summary s;
    s.set("seed", static_cast<unsigned long long>(UINT64_MAX)); // was printed as -1
    s.set("frames", 3LL);
    s.counter("kills", 2LL);
    for (int i = 0; i < 50000; ++i) s.pref(fmt::format("k{}", i), i);
    const std::string text = s.toJson();
    EXPECT_EQ(
        text.rfind(R"({"frames":3,"seed":18446744073709551615,"counters":{"kills":2},"prefs":{"k0":0,"k1":1,"k10":10,)",
                   0),
        0u)
        << text.substr(0, 200);
    const auto j = nlohmann::json::parse(text);
    EXPECT_EQ(j["seed"].get<std::uint64_t>(), UINT64_MAX);
    EXPECT_EQ(j["prefs"].size(), 50000u);
    EXPECT_EQ(j["prefs"]["k49999"], 49999);
}

} // namespace
} // namespace zk
