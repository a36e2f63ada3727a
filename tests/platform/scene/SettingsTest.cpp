/*
 * Checks how Settings finds values by dotted path, enforces their type and range, and words its
 * errors. Most tests read one small JSON text and compare whole messages, including line and
 * column. The last one reads the settings file in the data directory.
 */
#include "platform/scene/DataError.h"
#include "platform/scene/Settings.h"

#include <gtest/gtest.h>

#include <functional>

namespace zk {
namespace {

const char* kText = R"({
  "title": "Zarnovik",
  "blank": "  ",
  "count": 3,
  "houseAds": {"loadDelaySeconds": 1.5, "on": true},
  "list": [1]
})";

// Returns the message of the DataError that the call throws. The fixed text for a call that
// succeeds matches no expected message, and any other exception type passes through and fails the
// test.
std::string failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const DataError& e) {
        return e.what();
    }
    return "no error";
}

TEST(SettingsTest, ReadsValuesByKeyAndDottedPath) {
    const Settings s = Settings::fromString(kText, "data/settings.json");
    EXPECT_EQ(s.text("title"), "Zarnovik");
    EXPECT_DOUBLE_EQ(s.number("count", 0, 10), 3);
    EXPECT_DOUBLE_EQ(s.number("houseAds.loadDelaySeconds", 0, 60), 1.5);
    EXPECT_TRUE(s.flag("houseAds.on"));
    EXPECT_TRUE(s.has("houseAds.on"));
    EXPECT_FALSE(s.has("houseAds.off"));
    // A path that runs through a string is simply absent for has, while reading such a path is an
    // error.
    EXPECT_FALSE(s.has("title.x"));
}

// Every error names the file and the key, and the line where the value is when there is one.
TEST(SettingsTest, BadValuesAreErrorsNamingFileLineAndKey) {
    const Settings s = Settings::fromString(kText, "data/settings.json");
    struct Case {
        std::function<void()> read;
        const char* message;
    };
    // A missing key has no position, so only file and key are named. With reject, the caller
    // supplies the complaint and Settings adds where the value stands.
    const Case cases[] = {
        {[&] { s.text("appId"); }, "data/settings.json: appId: missing"},
        {[&] { s.text("count"); }, "data/settings.json:4:12: count: expected a string, got int"},
        {[&] { s.text("blank"); }, "data/settings.json:3:12: blank: must not be empty"},
        {[&] { s.number("title", 0, 1); }, "data/settings.json:2:12: title: expected a number, got string"},
        {[&] { s.number("count", 0, 2); }, "data/settings.json:4:12: count: 3 is outside 0 to 2"},
        {[&] { s.flag("houseAds.loadDelaySeconds"); },
         "data/settings.json:5:36: houseAds.loadDelaySeconds: expected true or false, got float"},
        {[&] { s.flag("houseAds.failureRate"); }, "data/settings.json: houseAds.failureRate: missing"},
        {[&] { s.text("title.sub"); }, "data/settings.json:2:12: title.sub: expected an object at 'title', got string"},
        {[&] { s.reject("houseAds.on", "not today"); }, "data/settings.json:5:47: houseAds.on: not today"},
        {[&] { Settings().text("title"); }, "settings.json: title: missing (no settings were read)"},
    };
    for (const Case& c : cases) EXPECT_EQ(failure(c.read), c.message);
}

TEST(SettingsTest, MalformedOrMissingFilesAreErrors) {
    // Matching stops after the line number, leaving the column and the parser's wording free to
    // change.
    EXPECT_NE(failure([] { Settings::fromString("{\"a\": 1,}", "s.json"); }).find("s.json:1:"), std::string::npos);
    // An array is valid JSON, but the top level must hold keys.
    EXPECT_EQ(failure([] { Settings::fromString("[1, 2]", "s.json"); }), "s.json:1:1: expected an object, got array");
    EXPECT_EQ(failure([] { Settings::read("/nonexistent-zk-dir"); }), "/nonexistent-zk-dir/settings.json: cannot open file");
}

TEST(SettingsTest, ShippedSettingsRead) {
    const Settings s = Settings::read(ZK_DATA_DIR);
    EXPECT_EQ(s.text("title"), "Zarnovik");
    // The text comes back exactly as stored, including the space before the comma.
    EXPECT_EQ(s.text("EMAIL_VERSION"), "1 , 1.0");
}

} // namespace
} // namespace zk
