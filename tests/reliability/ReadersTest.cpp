// Every reader of the game's data files goes through DataFile: given a FIFO, /dev/zero or a
// directory each refuses at once with a message (a FIFO in the navigation cache hung the game,
// an animator that was /dev/zero grew to 24 GB), and each kind has a cap of its own.
#include "platform/anim/AnimatorController.h"
#include "platform/app/InputScript.h"
#include "platform/audio/WavFile.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/kits/adverts/HouseAdProvider.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Settings.h"
#include "platform/ui/FontFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zk {
namespace {

template <class F> std::string failure(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

class ReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zk-readers-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
        ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0700), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string file(const std::string& name, const std::string& bytes) const {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string dir;
};

// Each reader of a data file, given a path: it must refuse a FIFO, /dev/zero and a directory
// with a message, and never wait or read on.
TEST_F(ReadersTest, EveryReaderOfDataFilesRefusesFifosDevicesAndDirectories) {
    const std::string d = dir;
    const std::vector<std::pair<const char*, std::function<std::string(const std::string&)>>> readers = {
        {"scene", [](const std::string& p) { return failure([&] { (void)SceneFile::read("/", p.substr(1)); }); }},
        {"animator", [](const std::string& p) { return failure([&] { (void)AnimatorController::load(p); }); }},
        {"materials", [](const std::string& p) { return failure([&] { MaterialLibrary::check(p); }); }},
        {"sound", [](const std::string& p) { return failure([&] { (void)WavFile::load(p); }); }},
        {"font",
         [](const std::string& p) {
             std::vector<unsigned char> b;
             return FontFile::read(p, b);
         }},
        {"input script", [](const std::string& p) { return loadInputScript(p).error; }},
        {"navigation cache",
         [](const std::string& p) {
             std::vector<unsigned char> buffer;
             NavMeshFile::Grid grid;
             std::vector<NavMeshFile::TileSpan> tiles;
             std::string error;
             return NavMeshFile::read(p, 1, buffer, grid, tiles, error) ? std::string() : error;
         }},
    };
    for (const auto& [kind, read] : readers)
        for (const std::string& path : {d + "/fifo", std::string("/dev/zero"), d + "/folder"}) {
            const std::string error = read(path);
            EXPECT_NE(error.find("not a regular file"), std::string::npos) << kind << " " << path << ": " << error;
        }
}

TEST_F(ReadersTest, SettingsAndPromotionsGoThroughTheSceneReader) {
    ASSERT_EQ(mkfifo((dir + "/settings.json").c_str(), 0600), 0);
    EXPECT_EQ(failure([&] { (void)Settings::read(dir); }), dir + "/settings.json: not a regular file");
    EXPECT_EQ(failure([&] { (void)HouseAdProvider::readPromotions(dir, "fifo"); }), dir + "/fifo: not a regular file");
}

TEST_F(ReadersTest, EachKindHasACapOfItsOwn) {
    const std::string big(5 << 20, ' ');
    const std::string path = file("big.json", big);
    EXPECT_NE(failure([&] { (void)AnimatorController::load(path); }).find("file too large (over 4 MiB)"),
              std::string::npos);
    EXPECT_NE(failure([&] { MaterialLibrary::check(path); }).find("file too large (over 4 MiB)"), std::string::npos);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(FontFile::read(file("big.ttf", std::string(FontFile::kMaxFileBytes + 1, '\0')), bytes),
              "file too large (over 32 MiB)");
}

} // namespace
} // namespace zk
