// The story scenes played to their end through the real executable, each on a fresh saved
// progress: the autopilot wins three of them through the on-screen controls, and scripted taps
// shoot a police guard and leave the dog to the zombies.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace zk {
namespace {

using nlohmann::json;

// The briefing clicked through: the story card, the tips card, play.
constexpr const char* kBriefing = "{\"t\": 0.5, \"click\": \"Canvas/Briefing/Story/Next\"}\n"
                                  "{\"t\": 3.5, \"click\": \"Canvas/Briefing/Tips/Next\"}\n"
                                  "{\"t\": 7.0, \"click\": \"Canvas/Mission/Play\"}\n";

class TimedWholeGame : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zk-timed-game-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string script(const std::string& name, const std::string& lines) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path) << lines;
        return path;
    }
    // The run's summary line, on a saved progress of its own.
    json run(const std::string& args) {
        const std::string data = dir_ + "/prefs" + std::to_string(runs_++);
        std::filesystem::create_directories(data);
        const std::string cmd = std::string(ZK_EXE) + " --headless --data-dir " + data + " " + args + " 2>/dev/null";
        std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
        std::string out, last;
        std::array<char, 1 << 16> buf{};
        while (fgets(buf.data(), buf.size(), p.get())) out = buf.data();
        return json::parse(out, nullptr, false);
    }

    std::string dir_;
    int runs_ = 0;
};

TEST_F(TimedWholeGame, TheAutopilotWinsAHuntAFightAndARescueToTheirSuccessDialog) {
    struct Case {
        const char* scene;
        int buildIndex;
    };
    for (const Case c : {Case{"level1", 3}, Case{"level2", 4}, Case{"level7", 9}}) {
        SCOPED_TRACE(c.scene);
        const json s = run(std::string("--autoplay --scene ") + c.scene + " --seed 3 --dt 0.05 --seconds 300");
        ASSERT_TRUE(s.is_object());
        EXPECT_EQ(s["outcome"], "success") << s.dump();
        EXPECT_EQ(s["errors"], 0);
        EXPECT_EQ(s["warnings"], 0);
        EXPECT_EQ(s["quit"], true) << "the outcome ends the run";
        const json& played = s["autopilot"]["levels"];
        ASSERT_EQ(played.size(), 1u) << s.dump();
        EXPECT_EQ(played[0]["scene"], c.scene);
        EXPECT_EQ(played[0]["level"], c.buildIndex);
        EXPECT_EQ(played[0]["outcome"], "success");
        EXPECT_GT(s["autopilot"]["actions"].get<int>(), 3) << "played through the controls";
        // The success pays and unlocks the scene before it in build order.
        EXPECT_EQ(s["prefs"]["myCash"], 100);
        EXPECT_EQ(s["prefs"]["LevelOpen"], c.buildIndex - 1);
    }
}

TEST_F(TimedWholeGame, ShootingAPoliceGuardFailsTheScene) {
    // Play, then turn to the guard at the gate behind and to the left (a yaw of 144 degrees from
    // the start: 48 frames at full turn, 180 degrees a second) and shoot.
    const std::string shots = std::string(kBriefing) + "{\"frame\": 480, \"joystick\": [1, 0]}\n"
                                                       "{\"frame\": 528, \"joystick\": [0, 0]}\n"
                                                       "{\"t\": 9.5, \"click\": \"Canvas/Controls/Boy/Fire\"}\n"
                                                       "{\"t\": 9.7, \"click\": \"Canvas/Controls/Boy/Fire\"}\n";
    const json s = run("--scene level2 --seconds 20 --input " + script("guard.jsonl", shots));
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["outcome"], "failure") << s.dump();
    EXPECT_EQ(s["statement"], "Do Not kill the Police Man!");
    EXPECT_EQ(s["counters"]["policeCounter"], 1);
    EXPECT_EQ(s["timeScale"], 0) << "frozen behind the dialog";
    EXPECT_EQ(s["errors"], 0);
}

TEST_F(TimedWholeGame, TheDogKilledFailsSceneEight) {
    // The boy holds his fire while the zombies fall on the dog, then sweeps round shooting: the
    // third kill with the dog gone is the failure.
    std::ostringstream lines;
    lines << kBriefing << "{\"t\": 22, \"joystick\": [0.12, 0]}\n";
    for (int i = 0; i < 100; ++i)
        lines << "{\"t\": " << 22.5 + 0.25 * i << ", \"click\": \"Canvas/Controls/Boy/Fire\"}\n";
    const json s = run("--scene level6 --seed 4 --seconds 60 --input " + script("dog.jsonl", lines.str()));
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["outcome"], "failure") << s.dump();
    EXPECT_EQ(s["statement"], "Dog is Killed!");
    EXPECT_GT(s["counters"]["enemyCounter"].get<int>(), 2);
}

} // namespace
} // namespace zk
