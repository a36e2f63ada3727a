// The app's reading of the deployment settings: the same for a window, a headless run and
// --check-data, the font file looked over where the settings are checked.
#include "platform/app/AppSettings.h"

#include "platform/scene/DataError.h"
#include "platform/scene/Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

std::string settingsWith(const std::string& font, const std::string& openExternally) {
    return R"({"fontPath": ")" + font + R"(", "houseAds": {"promotions": "promotions.json", "loadDelaySeconds": 1,
               "failureRate": 0}, "androidBridge": {"openExternally": )" +
           openExternally + "}}";
}

std::string failure(const std::string& text) {
    try {
        (void)AppSettings::read(Settings::fromString(text, "settings.json"));
    } catch (const DataError& e) {
        return e.what();
    }
    return "no error";
}

const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(AppSettingsTest, ReadsTheFontAndTheBridge) {
    const AppSettings a = AppSettings::read(Settings::fromString(settingsWith(kFont, "false"), "s.json"));
    EXPECT_EQ(a.fontPath, kFont);
    EXPECT_FALSE(a.openExternally);
}

// Each of these crashed or aborted the game in a window: a segfault in the font parser, an
// uncaught std::ios_base::failure, a bad_alloc.
TEST(AppSettingsTest, AFontTheRendererCannotReadSafelyIsRefusedNamingFontPath) {
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {ZK_DATA_DIR "/settings.json", "not a TrueType font"},
        {"/dev/zero", "not a regular file"},
        {"/tmp", "not a regular file (a directory)"},
        {"/no/such/font.ttf", "cannot open file"},
        {ZK_TEST_DATA_DIR "/../fuzz/crashers/font/table-directory-past-end.ttf",
         "the table directory runs past the end of the file"},
    };
    for (const auto& c : cases) {
        const std::string e = failure(settingsWith(c.path, "true"));
        EXPECT_NE(e.find("settings.json:1:14: fontPath: the font '" + c.path + "' is not usable: " + c.why),
                  std::string::npos)
            << e;
    }
}

// "yes" passed headless (the flag was never read there) and was refused in a window.
TEST(AppSettingsTest, TheBridgeSwitchIsReadEveryTime) {
    EXPECT_NE(failure(settingsWith(kFont, "\"yes\""))
                  .find("androidBridge.openExternally: expected true or false, got string"),
              std::string::npos);
}

} // namespace
} // namespace zk
