// The checked reader and writer: a FIFO, a device or a directory is refused at once (a FIFO
// opened for reading used to wait for a writer for ever), a file over its cap before a byte is
// read. tests/reliability/ReadersTest hands every reader of the game's data files the same.
#include "platform/core/DataFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace zk {
namespace {

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zk-datafile-XXXXXX";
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

TEST_F(DataFileTest, ReadsARegularFileWithinItsCap) {
    const std::string path = file("a.txt", "sixteen bytes..!");
    DataFile::Result r = DataFile::read(path, 16);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.bytes, "sixteen bytes..!");
    std::vector<unsigned char> bytes;
    EXPECT_EQ(DataFile::read(file("empty", ""), 16, bytes), "");
    EXPECT_TRUE(bytes.empty());
}

TEST_F(DataFileTest, RefusesWhatIsNotARegularFileOfItsSizeAtOnce) {
    const struct {
        std::string path;
        std::size_t cap;
        std::string error;
    } cases[] = {
        {dir + "/missing", 100, "cannot open file"},
        {dir + "/folder", 100, "not a regular file (a directory)"},
        {dir + "/fifo", 100, "not a regular file"}, // would wait for a writer for ever if opened blocking
        {"/dev/zero", 100, "not a regular file"},   // would grow without end
        {"/dev/null", 100, "not a regular file"},
        {file("big", std::string(17, 'x')), 16, "file too large (over 16 bytes)"},
        {file("bigger", std::string(3 << 20, 'x')), 2 << 20, "file too large (over 2 MiB)"},
    };
    for (const auto& c : cases) {
        const DataFile::Result r = DataFile::read(c.path, c.cap);
        EXPECT_EQ(r.error, c.error) << c.path;
        EXPECT_TRUE(r.bytes.empty()) << c.path;
    }
}

TEST_F(DataFileTest, WritesARegularFileAndSaysWhenItCannot) {
    const std::string path = dir + "/shot.png";
    EXPECT_EQ(DataFile::canWrite(path), "");
    EXPECT_EQ(DataFile::write(path, "png", 3), "");
    EXPECT_EQ(DataFile::read(path, 16).bytes, "png");
    EXPECT_EQ(DataFile::canWrite(dir + "/nowhere/shot.png"), "its directory does not exist");
    EXPECT_EQ(DataFile::canWrite(dir + "/fifo"), "not a regular file");
    EXPECT_EQ(DataFile::canWrite("/dev/full"), "not a regular file");
    EXPECT_EQ(DataFile::write(dir + "/fifo", "png", 3), "a FIFO that nobody reads");
    EXPECT_EQ(DataFile::write("/dev/full", "png", 3), "not a regular file");
    EXPECT_NE(DataFile::write(dir + "/folder", "png", 3), "");
}

} // namespace
} // namespace zk
