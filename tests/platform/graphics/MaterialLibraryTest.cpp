// The materials file read through the checked reader and our JSON reader: every mistake a
// designer can make is refused naming the file, the line and the key, and a refused file adds
// nothing to the library.
#include "platform/graphics/MaterialLibrary.h"

#include "platform/core/Log.h"
#include "platform/scene/DataError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace zk {
namespace {

// Gives each test a temporary directory of its own for the JSON files it writes, and removes it
// with its contents afterwards.
class MaterialLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to be a writable array, because mkdtemp replaces the six X characters in place.
        char tmpl[] = "/tmp/zk-materials-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string file(const std::string& text) {
        // The running number keeps several files of one test apart, so a later one does not
        // overwrite an earlier one.
        const std::string path = dir + "/m" + std::to_string(++files) + ".json";
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    // Turns a refusal into its message. Another kind of exception is not caught and fails the
    // test, and "no error" can't pass for a refusal because it does not begin with the path.
    std::string failure(const std::string& path) {
        try {
            MaterialLibrary::check(path);
        } catch (const DataError& e) {
            return e.what();
        }
        return "no error";
    }
    std::string dir;
    int files = 0;
};

TEST_F(MaterialLibraryTest, TheShippedAndTestFilesPass) {
    EXPECT_NO_THROW(MaterialLibrary::check(ZK_DATA_DIR "/materials.json"));
    EXPECT_NO_THROW(MaterialLibrary::check(ZK_TEST_DATA_DIR "/render/materials.json"));
}

TEST_F(MaterialLibraryTest, MistakesAreRefusedNamingFileLineAndKey) {
    // Each error is only a part of the full message. The first also pins the position: column 31,
    // counted from 1, is the opening quote of the colour value.
    const struct {
        std::string text, error;
    } cases[] = {
        {R"({"materials": {"m": {"color": "#12345g"}}})", ":1:31: materials.m.color: expected a colour"},
        {R"({"materials": {"m": {"color": [1, 0]}}})", "materials.m.color: expected a colour"},
        {R"({"materials": {"m": {"color": [1, 0, "x"]}}})", "materials.m.color: expected a number, got string"},
        {R"({"materials": {"m": {"colour": "#ffffff"}}})", "materials.m.colour: unknown key"},
        {R"({"materials": {"m": {"unlit": 1}}})", "materials.m.unlit: expected true or false, got int"},
        {R"({"materials": []})", "materials: expected an object, got array"},
        {R"({"sprites": {"s": {"shape": "star"}}})", "sprites.s.shape: expected \"rounded\", \"rect\" or \"circle\""},
        {R"({"sprites": {"s": {"icon": "skull"}}})", "sprites.s.icon: expected one of \"star\", \"clock\""},
        {R"({"sprites": {"s": {"corner": -1}}})", "sprites.s.corner: -1 is outside 0 to 4096"},
        {R"({"effects": {"e": {"count": 1e9}}})", "effects.e.count: 1000000000 is outside 0 to 10000"},
        {R"({"effects": {"e": {"count": 2.5}}})", "effects.e.count: expected a whole number"},
        {R"({"effects": {"e": {"lifetime": -1}}})", "effects.e.lifetime: -1 is outside 0 to 60"},
        {R"({"effets": {}})", "effets: unknown key"},
        {R"({"materials": {"m": {"color": "#ffffff"})", "malformed JSON: unexpected end of file"},
        {std::string(200, '[') + std::string(200, ']'), "malformed JSON: nesting deeper than 128 levels"},
        {"[1]", "expected an object, got array"},
    };
    for (const auto& c : cases) {
        const std::string path = file(c.text);
        const std::string e = failure(path);
        // A find from the back limited to position 0 is a test for a prefix, so the message must
        // begin with the path and a colon.
        EXPECT_EQ(e.rfind(path + ":", 0), 0u) << e;
        EXPECT_NE(e.find(c.error), std::string::npos) << c.text << "\n" << e;
    }
    EXPECT_EQ(failure(dir + "/none.json"), dir + "/none.json: cannot open file");
}

TEST_F(MaterialLibraryTest, ARefusedFileAddsNothing) {
    LogCapture log;
    // The good material stands before the bad one, so a loader that added entries while reading
    // would leave zkHalfGood behind.
    EXPECT_FALSE(
        MaterialLibrary::load(file(R"({"materials": {"zkHalfGood": {"color": "#ff0000"}, "zkBad": {"color": 1}}})")));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    // The library is reached through static calls and may hold entries from other tests, so the
    // names here are ones that no other test uses.
    EXPECT_FALSE(MaterialLibrary::hasMaterial("zkHalfGood"));
    EXPECT_TRUE(MaterialLibrary::load(file(R"({"materials": {"zkGood": {"color": [0.5, 0.5, 0.5]}}})")));
    EXPECT_FLOAT_EQ(MaterialLibrary::material("zkGood").color.g, 0.5f);
}

} // namespace
} // namespace zk
