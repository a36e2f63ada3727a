#include "platform/core/DataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zk {
namespace {

TEST(DataDir, LooksBesideTheProgramThenUnderItsPrefixThenOnTheSystem) {
    struct Case {
        const char* xdg;
        std::vector<std::string> places;
    };
    const std::vector<std::string> own{"/opt/z/bin/data", "/opt/z/share/zarnovik/data"};
    const auto with = [&](std::vector<std::string> system) {
        std::vector<std::string> all = own;
        all.insert(all.end(), system.begin(), system.end());
        return all;
    };
    const Case cases[] = {
        // Unset or empty: the two the XDG rules name.
        {nullptr, with({"/usr/local/share/zarnovik/data", "/usr/share/zarnovik/data"})},
        {"", with({"/usr/local/share/zarnovik/data", "/usr/share/zarnovik/data"})},
        // In the order given; empty and relative entries are not places.
        {"/a:/b/", with({"/a/zarnovik/data", "/b/zarnovik/data"})},
        {"::relative:/c", with({"/c/zarnovik/data"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataDir::candidates("/opt/z/bin/zarnovik", c.xdg), c.places) << (c.xdg ? c.xdg : "(unset)");
    // Without its own path the program can only look on the system.
    EXPECT_EQ(DataDir::candidates("", "/a"), std::vector<std::string>{"/a/zarnovik/data"});
}

TEST(DataDir, TheFirstPlaceHoldingTheScenesListWins) {
    const auto root = std::filesystem::temp_directory_path() / "zk-datadir-test";
    std::filesystem::remove_all(root);
    const auto make = [&](const std::string& name) {
        std::filesystem::create_directories(root / name / "scenes");
        std::ofstream(root / name / "scenes" / "build.json") << "{}";
        return (root / name).string();
    };
    std::filesystem::create_directories(root / "empty");
    const std::string second = make("second"), third = make("third");
    const std::string empty = (root / "empty").string(), missing = (root / "missing").string();

    EXPECT_FALSE(DataDir::holdsData(empty));
    EXPECT_FALSE(DataDir::holdsData(missing));
    EXPECT_TRUE(DataDir::holdsData(second));
    EXPECT_EQ(DataDir::first({missing, empty, second, third}, DataDir::holdsData), second);
    EXPECT_EQ(DataDir::first({missing, empty}, DataDir::holdsData), "");
    std::filesystem::remove_all(root);
}

TEST(DataDir, ATestProgramFindsTheDataLinkedBesideIt) {
    // Tests run from the build tree, where the build links the source tree's data/.
    ASSERT_TRUE(DataDir::found());
    EXPECT_EQ(std::filesystem::canonical(DataDir::path()), std::filesystem::canonical(ZK_DATA_DIR));
}

} // namespace
} // namespace zk
