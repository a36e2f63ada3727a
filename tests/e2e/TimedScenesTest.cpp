// The story campaign's scenes, run through the real executable: each at its build index, the
// briefing clicked through and play started, 600 frames and more with no error or warning.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace zk {
namespace {

struct Scene {
    const char* name;
    int buildIndex;
};

// The build list: the front end at 0 to 2, the timed scenes at 3 to 22, the robot missions after.
constexpr Scene kScenes[] = {
    {"level1", 3},   {"level2", 4},     {"level3", 5},     {"level4", 6},     {"level5", 7},
    {"level6", 8},   {"level7", 9},     {"level8", 10},    {"level9", 11},    {"level10", 12},
    {"level11", 13}, {"level12", 14},   {"level13", 15},   {"level14", 16},   {"level15", 17},
    {"level16", 18}, {"survival1", 19}, {"survival2", 20}, {"survival3", 21}, {"police", 22},
};

// The story card's next, the tips' got it, the mission panel's play; then a walk.
constexpr const char* kStart = "{\"t\": 0.5, \"click\": \"Canvas/Briefing/Story/Next\"}\n"
                               "{\"t\": 3.5, \"click\": \"Canvas/Briefing/Tips/Next\"}\n"
                               "{\"t\": 7.0, \"click\": \"Canvas/Mission/Play\"}\n"
                               "{\"t\": 8.0, \"joystick\": [0.3, 1], \"for\": 2}\n";

std::string run(const std::string& args) {
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen((std::string(ZK_EXE) + " --headless " + args + " 2>&1").c_str(), "r"),
                                            pclose);
    std::string out;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p.get())) out += buf.data();
    return out;
}

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

class TimedScenes : public ::testing::TestWithParam<Scene> {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zk-timed-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::ofstream(dir_ + "/start.jsonl") << kStart;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_P(TimedScenes, RunsAtItsBuildIndexWithoutErrorsOrWarnings) {
    const Scene s = GetParam();
    const std::string idle = run(std::string("--scene ") + s.name + " --frames 600 --data-dir " + dir_);
    EXPECT_TRUE(has(idle, std::string("\"scene\":\"") + s.name + "\"")) << idle;
    EXPECT_TRUE(has(idle, "\"buildIndex\":" + std::to_string(s.buildIndex) + ",")) << idle;
    EXPECT_TRUE(has(idle, "\"errors\":0,") && has(idle, "\"warnings\":0,")) << idle;
    // By index as well, and into play.
    const std::string played = run("--scene " + std::to_string(s.buildIndex) + " --seconds 14 --input " + dir_ +
                                   "/start.jsonl --data-dir " + dir_);
    EXPECT_TRUE(has(played, std::string("\"scene\":\"") + s.name + "\"")) << played;
    EXPECT_TRUE(has(played, "\"errors\":0,") && has(played, "\"warnings\":0,")) << played;
    EXPECT_FALSE(has(played, "\"outcome\":\"paused\"")) << played;
}

INSTANTIATE_TEST_SUITE_P(Story, TimedScenes, ::testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& i) { return std::string(i.param.name); });

} // namespace
} // namespace zk
