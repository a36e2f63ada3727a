// The shipped mission scene, run through the real executable as a player would start it: the
// level select opens the level, the briefing's play button starts it; on level 1 the rookie walks
// to the parked car, gets in and drives to the destination, on level 2 it wakes a sleeping robot.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace zk {
namespace {

struct Outcome {
    int status = -1;
    std::string summary;
};

class GameplayScene : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zk-gameplay-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string script(const std::string& name, const std::string& lines) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path) << lines;
        return path;
    }

    // A fresh saved progress for every run, so runs neither see nor leave each other's cash.
    Outcome play(int level, int robot, int frames, const std::string& input) {
        const std::string data = dir_ + "/prefs-" + std::to_string(level) + "-" + std::to_string(runs_++);
        std::filesystem::create_directories(data);
        const std::string cmd = std::string(ZK_EXE) + " --headless --level " + std::to_string(level) + " --robot " +
                                std::to_string(robot) + " --frames " + std::to_string(frames) + " --data-dir " + data +
                                " --input " + input + " 2>/dev/null";
        std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
        Outcome r;
        std::array<char, 4096> buf{};
        while (fgets(buf.data(), buf.size(), p.get())) r.summary += buf.data();
        r.status = WEXITSTATUS(pclose(p.release()));
        return r;
    }

    std::string dir_;
    int runs_ = 0;
};

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// A counter of the summary line, or -1 when it has none.
double counter(const std::string& summary, const char* key) {
    const auto j = nlohmann::json::parse(summary, nullptr, false);
    if (j.is_discarded() || !j.contains("counters")) return -1;
    return j["counters"].value(key, -1.0);
}

// The skip button cuts the start delay (and any story dialog) short and grows the briefing at
// once; its play button starts the mission.
const char* kStart = "{\"t\": 1.0, \"click\": \"Canvas/SkipButton\"}\n"
                     "{\"t\": 3.0, \"click\": \"Canvas/Briefing/Play\"}\n";

TEST_F(GameplayScene, LevelsStartFromTheLevelSelectAndPlayWithoutErrors) {
    const std::string start = script("start.jsonl", kStart);
    struct Case {
        int level, robot;
    };
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{5, 4}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", robot " + std::to_string(c.robot));
        const Outcome r = play(c.level, c.robot, 720, start);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(has(r.summary, "\"scene\":\"Gameplay\"")) << r.summary;
        EXPECT_TRUE(has(r.summary, "\"errors\":0,")) << r.summary;
        EXPECT_TRUE(has(r.summary, "\"level\":" + std::to_string(c.level) + ",")) << r.summary;
        // The play button closed the briefing; a second press finds no button (and would count
        // as an error in the summary of the run below).
        EXPECT_TRUE(has(r.summary, "\"outcome\":\"playing\"")) << r.summary;
    }
    const Outcome twice = play(5, 1, 720, script("twice.jsonl", std::string(kStart) +
                                                                "{\"t\": 6, \"click\": \"Canvas/Briefing/Play\"}\n"));
    EXPECT_TRUE(has(twice.summary, "\"errors\":1,")) << twice.summary;
}

// The criminals walk up to where they strike from and stand there: a player who stands still is
// within their reach (level 5: six of them and a tank, and no helpers to keep them busy).
TEST_F(GameplayScene, APlayerStandingStillIsHurtByTheCriminalsWhoReachHim) {
    const Outcome r = play(5, 1, 60 * 60, script("stand.jsonl", kStart));
    EXPECT_EQ(r.status, 0);
    const double life = counter(r.summary, "life");
    EXPECT_GE(life, 0) << r.summary;
    EXPECT_LT(life, 0.5) << r.summary;
}

TEST_F(GameplayScene, TheRookieDrivesTheParkedCarToTheDestinationAndWinsLevelOne) {
    const std::string drive = script("level1.jsonl", std::string(kStart) +
                                                         "{\"t\": 3.5, \"key\": \"w\", \"down\": true}\n"
                                                         "{\"t\": 7.1, \"key\": \"w\", \"down\": false}\n"
                                                         "{\"t\": 7.5, \"click\": \"Canvas/Controls7/CarPick\"}\n"
                                                         "{\"t\": 8.0, \"key\": \"w\", \"down\": true}\n"
                                                         "{\"t\": 23.0, \"key\": \"w\", \"down\": false}\n");
    const Outcome r = play(1, 1, 2100, drive);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.summary, "\"errors\":0,")) << r.summary;
    EXPECT_TRUE(has(r.summary, "\"outcome\":\"success\"")) << r.summary;
    EXPECT_TRUE(has(r.summary, "\"LevelOpen\":2")) << r.summary;
    EXPECT_TRUE(has(r.summary, "\"1stlevelComplete\":1")) << r.summary;
}

TEST_F(GameplayScene, WalkingIntoASleepingRobotWakesItOnLevelTwo) {
    // From the level-1 start on the road south of the centre: about, west to the crossing, then
    // north up the road to the first sleeping robot.
    const std::string walk = script("level2.jsonl", std::string(kStart) +
                                                        "{\"t\": 3.5, \"key\": \"a\", \"down\": true}\n"
                                                        "{\"t\": 4.88, \"key\": \"a\", \"down\": false}\n"
                                                        "{\"t\": 5.0, \"key\": \"w\", \"down\": true}\n"
                                                        "{\"t\": 7.2, \"key\": \"w\", \"down\": false}\n"
                                                        "{\"t\": 7.3, \"key\": \"d\", \"down\": true}\n"
                                                        "{\"t\": 7.99, \"key\": \"d\", \"down\": false}\n"
                                                        "{\"t\": 8.1, \"key\": \"w\", \"down\": true}\n"
                                                        "{\"t\": 16.5, \"key\": \"w\", \"down\": false}\n");
    const Outcome r = play(2, 1, 1080, walk);
    EXPECT_TRUE(has(r.summary, "\"errors\":0,")) << r.summary;
    EXPECT_TRUE(has(r.summary, "\"robotActivatorCount\":1")) << r.summary;
    EXPECT_TRUE(has(r.summary, "\"outcome\":\"playing\"")) << r.summary;
}

} // namespace
} // namespace zk
