// The whole game as a player meets it: the shipped scenes, a fresh saved progress, and the real
// executable driven by scripted taps and keys or by its autopilot. Each run's summary line (and
// its log, where the game says something only there) is what the tests read.
#include "game/GameSession.h"
#include "mission/CustomContoller.h"
#include "platform/app/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace zk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The coins the shipped level record pays.
int coinsOf(int level) {
    const json scene = json::parse(readFile(std::string(ZK_DATA_DIR) + "/scenes/LevelSelect.json"));
    std::function<const json*(const json&)> find = [&](const json& o) -> const json* {
        if (o.contains("components"))
            for (const json& c : o["components"])
                if (c.value("type", "") == "SelectionScene") return &c;
        for (const char* key : {"objects", "children"})
            if (o.contains(key))
                for (const json& child : o[key])
                    if (const json* found = find(child)) return found;
        return nullptr;
    };
    const json* selection = find(scene);
    if (!selection) throw std::runtime_error("the level select has no SelectionScene");
    return selection->at("fields").at("levels").at(level - 1).at("CoinsOnComplete").get<int>();
}

class WholeGame : public ::testing::Test {
protected:
    void SetUp() override { dir_ = GameSession::makeTempDir("zk-e2e"); }
    void TearDown() override { fs::remove_all(dir_); }

    struct Run {
        int status = -1;
        json summary;
        std::string log;
        const json& autopilot() const { return summary.at("autopilot"); }
        std::string scene() const { return summary.value("scene", ""); }
        int pref(const char* key) const { return summary.at("prefs").value(key, 0); }
        json counter(const char* key) const { return summary.at("counters").value(key, json()); }
    };

    // A player's saved progress, kept from run to run of one test.
    std::string progress(const std::string& name = "player") {
        const std::string d = dir_ + "/" + name;
        fs::create_directories(d);
        return d;
    }
    // Runs the game headless at 20 frames a second of game time: `script` lines (JSON lines,
    // docs/input-scripts.md) as its input when not empty.
    Run run(const std::string& args, const std::string& data, const std::string& script = "") {
        const std::string name = std::to_string(runs_++);
        std::string cmd = std::string(ZK_EXE) + " --headless --dt 0.05 --data-dir " + data + " --log-file " + dir_ +
                          "/" + name + ".log " + args;
        if (!script.empty()) {
            const std::string path = dir_ + "/" + name + ".jsonl";
            std::ofstream(path) << script;
            cmd += " --input " + path;
        }
        cmd += " 2>/dev/null";
        std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
        std::string out;
        std::array<char, 4096> buf{};
        while (fgets(buf.data(), buf.size(), p.get())) out += buf.data();
        Run r;
        r.status = WEXITSTATUS(pclose(p.release()));
        r.summary = json::parse(out, nullptr, false);
        if (r.summary.is_discarded()) r.summary = json{{"unreadable", out}};
        r.log = readFile(dir_ + "/" + name + ".log");
        return r;
    }

    std::string dir_;
    int runs_ = 0;
};

// Taps a named UI element (or 3D object) at a time.
std::string tap(double t, const std::string& target) {
    return json{{"t", t}, {"click", target}}.dump() + "\n";
}
// How a run starts: its saved progress, before anything is read.
std::string startingWith(const json& prefs) { return json{{"recording", 1}, {"prefs", prefs}}.dump() + "\n"; }
// Skips the start delay and presses the briefing's play.
std::string startMission() { return tap(1, "Canvas/SkipButton") + tap(3, "Canvas/Briefing/Play"); }

// A new player: play goes straight to the level select, where only level 1 opens; the
// autopilot wins it by car, which pays and unlocks level 2; the success dialog's next leads
// back to the level select; from then on the menu's play passes through the garage.
TEST_F(WholeGame, ANewPlayerWinsLevelOneByCarAndThenMeetsTheGarage) {
    const std::string player = progress();

    std::string locked;
    for (int n : {2, 3, 10, 20}) locked += tap(3 + 0.5 * n, "Canvas/Grid/Level" + std::to_string(n));
    const Run first = run("--seconds 20", player, tap(1, "Canvas/PlayTouch") + locked + tap(15, "Canvas/Grid/Level1"));
    EXPECT_EQ(first.status, 0);
    // Through the garage, the level buttons would not be there to tap (each one an error); a
    // locked level that opened would have taken the run into its mission before level 1.
    EXPECT_EQ(first.summary.value("errors", -1), 0) << first.summary;
    EXPECT_EQ(first.scene(), "Gameplay");
    EXPECT_EQ(first.counter("level"), 1);
    EXPECT_EQ(first.pref("LevelOpen"), 1);

    const int coins = coinsOf(1);
    const Run win = run("--level 1 --robot 1 --autoplay --seconds 300", player);
    ASSERT_EQ(win.status, 0);
    ASSERT_EQ(win.autopilot().at("levels").size(), 1u) << win.summary;
    const json& played = win.autopilot().at("levels")[0];
    EXPECT_EQ(played.at("outcome"), "success") << win.summary;
    EXPECT_EQ(win.pref("LevelOpen"), 2);
    EXPECT_EQ(win.pref("myCash"), coins);
    EXPECT_EQ(win.pref("1stlevelComplete"), 1);
    // The car's drive is the level: the first scenes are the level select and the mission.
    const json& scenes = win.autopilot().at("scenes");
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[scenes.size() - 2], "Gameplay");
    EXPECT_EQ(scenes.back(), "LevelSelect") << "the success dialog's next";
    EXPECT_EQ(win.scene(), "LevelSelect");

    const Run back = run("--seconds 4", player, tap(1, "Canvas/PlayTouch"));
    EXPECT_EQ(back.scene(), "Garage");
    EXPECT_EQ(back.pref("myCash"), coins);
}

TEST_F(WholeGame, TheAutopilotWinsLevelTwoByWakingTheFourRobotsAndLevelThreeByItsKills) {
    struct Case {
        int level;
        const char* counter;
        int atLeast;
    };
    for (const Case c : {Case{2, "robotsWoken", 4}, Case{3, "kills", 4}}) {
        SCOPED_TRACE(c.level);
        const Run r = run("--level " + std::to_string(c.level) + " --robot 1 --autoplay --seconds 400",
                          progress("level" + std::to_string(c.level)));
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(r.autopilot().at("levels").size(), 1u) << r.summary;
        const json& played = r.autopilot().at("levels")[0];
        EXPECT_EQ(played.at("outcome"), "success") << r.summary;
        EXPECT_GE(played.at(c.counter).get<int>(), c.atLeast) << r.summary;
        EXPECT_EQ(r.pref("LevelOpen"), c.level + 1);
        EXPECT_EQ(r.summary.value("errors", -1), 0) << r.summary;
    }
    // Each sleeping robot says so as it wakes.
    const std::string log = readFile(dir_ + "/0.log");
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(count(log, "CustomContoller.robotActivatorCount" + std::to_string(n) + "\n"), 1);
}

// A player who only presses play is found and shot down; one who walks away outlasts the
// countdown.
TEST_F(WholeGame, ADeathEndsInTheFailureDialogAndACountdownInTimeUp) {
    struct Case {
        int level;
        int robot;
        const char* hint;
    };
    // The dialog says what ended the mission; the gun is suggested only to a robot that has one.
    // (Level 5 has no helpers: on level 6 they fight off the criminals who come for a player
    // standing still.)
    for (const Case c : {Case{4, 1, "Fight them one at a time, or run them over in the car."},
                         Case{5, 3, "Use Gun for easy Kill..."}}) {
        SCOPED_TRACE(c.level);
        const Run r = run("--level " + std::to_string(c.level) + " --robot " + std::to_string(c.robot) + " --seconds 300",
                          progress("death" + std::to_string(c.level)), startMission());
        EXPECT_EQ(r.summary.value("outcome", ""), "failure") << r.summary;
        EXPECT_EQ(r.summary.value("statement", "?"), "SHOT DOWN! The criminals were too many for you.");
        EXPECT_EQ(r.summary.value("hint", "?"), c.hint);
        EXPECT_EQ(r.counter("life"), 0.0);
        EXPECT_EQ(r.summary.value("timeScale", -1.0), 0.0) << "the game is frozen behind the dialog";
    }
    const std::string walkAway = startMission() + json{{"t", 4}, {"joystick", {0, 1}}, {"for", 40}}.dump() + "\n";
    const Run r = run("--level 5 --robot 1 --seconds 320", progress("timeup"), walkAway);
    EXPECT_EQ(r.summary.value("outcome", ""), "timeup") << r.summary;
    EXPECT_GT(r.counter("life").get<double>(), 0.0);
    EXPECT_LT(r.counter("remainingTime").get<double>(), 0.0);
    EXPECT_EQ(r.pref("LevelOpen"), 1) << "time-up unlocks nothing";
}

// The garage's lock follows the cash; robot 2 is refused levels 1 and 2 and plays level 3.
TEST_F(WholeGame, CashUnlocksRobotTwoWhichPlaysFromLevelThree) {
    struct Case {
        int cash;
        const char* scene;
    };
    for (const Case c : {Case{299, "Garage"}, Case{300, "LevelSelect"}}) {
        SCOPED_TRACE(c.cash);
        const Run r = run("--seconds 8", progress("cash" + std::to_string(c.cash)),
                          startingWith({{"1stlevelComplete", 1}, {"myCash", c.cash}, {"LevelOpen", 3}}) +
                              tap(1, "Canvas/PlayTouch") + tap(3, "Canvas/Right") + tap(4, "Canvas/Select"));
        EXPECT_EQ(r.scene(), c.scene) << r.summary;
        EXPECT_EQ(r.counter("robot"), 2);
        EXPECT_EQ(r.pref("myCash"), c.cash) << "taking a robot spends nothing";
    }
    const Run r = run("--seconds 12", progress("robot2"),
                      startingWith({{"1stlevelComplete", 1}, {"myCash", 300}, {"LevelOpen", 3}}) +
                          tap(1, "Canvas/PlayTouch") + tap(3, "Canvas/Right") + tap(4, "Canvas/Select") +
                          tap(6, "Canvas/Grid/Level1") + tap(7, "Canvas/Grid/Level2") + tap(8, "Canvas/Grid/Level3"));
    EXPECT_EQ(r.summary.value("errors", -1), 0) << r.summary;
    EXPECT_EQ(count(r.log, "You can not play this level with this player!"), 2);
    EXPECT_EQ(r.scene(), "Gameplay");
    EXPECT_EQ(r.counter("level"), 3);
    EXPECT_EQ(r.counter("robot"), 2);
}

// A new player finds the story's first levels open and the others shut; a win of level 1 (the
// autopilot's) opens level 2 on the story screen.
TEST_F(WholeGame, ANewPlayerOpensTheStoryWinsLevelOneAndFindsLevelTwoOpen) {
    const std::string player = progress();
    const std::string story = tap(1, "CameraRig/Main Camera/StoryFrame/Story");
    const std::string level2 = tap(2.5, "Canvas/Levels/Group1/Level2") + tap(3, "Canvas/Start");
    const Run shut = run("--seconds 5", player, story + level2);
    EXPECT_EQ(shut.scene(), "StorySelect") << "level 2 is shut, so its START never shows";
    EXPECT_EQ(shut.summary.value("errors", -1), 1) << "the START no finger could tap" << shut.summary;

    const Run first =
        run("--seconds 5", player, story + tap(2.5, "Canvas/Levels/Group1/Level1") + tap(3, "Canvas/Start"));
    EXPECT_EQ(first.scene(), "level1") << first.summary;
    EXPECT_EQ(first.summary.value("errors", -1), 0) << first.summary;

    const Run win = run("--scene level1 --autoplay --seconds 600", player);
    ASSERT_EQ(win.autopilot().at("levels").size(), 1u) << win.summary;
    EXPECT_EQ(win.autopilot().at("levels")[0].at("outcome"), "success") << win.summary;
    EXPECT_EQ(win.pref("LevelOpenSuv_lvl1"), 1);

    const Run second = run("--seconds 5", player, story + level2);
    EXPECT_EQ(second.scene(), "level2") << second.summary;
    EXPECT_EQ(second.summary.value("errors", -1), 0) << second.summary;
}

// The survival arena's six squads fight for their countries; when its countdown ends, the board
// ranks them (the log lists them fewest first) and freezes the game.
TEST_F(WholeGame, TheArenasBoardRanksTheSquadsAfterItsCountdown) {
    const Run r = run("--scene survival1 --autoplay --dt 0.1 --seconds 1030", progress());
    ASSERT_EQ(r.autopilot().at("levels").size(), 1u) << r.summary;
    EXPECT_EQ(r.autopilot().at("levels")[0].at("outcome"), "success") << r.summary;
    EXPECT_EQ(r.summary.value("timeScale", -1.0), 0.0) << "the board froze the game";
    std::vector<std::string> names;
    std::vector<int> points;
    std::istringstream lines(r.log);
    for (std::string line; std::getline(lines, line);)
        for (const char* country : {"Pakistan", "China", "Rusia", "UK", "Srilanka", "India"})
            if (line.find(std::string("] ") + country + ": ") != std::string::npos) {
                names.push_back(country);
                points.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
            }
    ASSERT_EQ(names.size(), 6u) << r.log;
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end())) << "fewest first";
    EXPECT_GT(points.back(), 0) << "a squad scored";
    EXPECT_LE(std::accumulate(points.begin(), points.end(), 0), r.counter("enemyCounter").get<int>());
    EXPECT_EQ(r.summary.value("errors", -1), 0) << r.summary;
}

// Robot 6 plays no level on the level select; bought in the garage, it opens level 3 on the
// numbered screen that the level select's ALL ROBOTS leads to, and plays it.
TEST_F(WholeGame, RobotSixPlaysLevelThreeFromTheNumberedScreen) {
    std::string script = startingWith({{"1stlevelComplete", 1}, {"myCash", 999999}, {"LevelOpen", 3}}) +
                         tap(1, "Canvas/PlayTouch");
    for (int i = 0; i < 5; ++i) script += tap(3 + 0.5 * i, "Canvas/Right");
    script += tap(6, "Canvas/Select") + tap(8, "Canvas/Grid/Level3") + tap(9, "Canvas/AllRobots") +
              tap(10.5, "Canvas/Row/Level3");
    // Space skips the intro and plays.
    for (const double t : {14.0, 16.0, 18.0})
        script += json{{"t", t}, {"key", "space"}, {"down", true}}.dump() + "\n" +
                  json{{"t", t + 0.1}, {"key", "space"}, {"down", false}}.dump() + "\n";
    const Run r = run("--seconds 30", progress(), script);
    EXPECT_EQ(r.summary.value("errors", -1), 0) << r.summary;
    EXPECT_EQ(count(r.log, "You can not play this level with this player!"), 1) << "the level select's refusal";
    EXPECT_EQ(r.scene(), "Gameplay");
    EXPECT_EQ(r.counter("robot"), 6);
    EXPECT_EQ(r.counter("level"), 3);
    EXPECT_EQ(r.summary.value("outcome", ""), "playing") << r.summary;
}

// The back key asks before leaving, and its yes ends the game, on Android and on the desktop alike
// (Escape is the desktop's back key, and the menu has no other way out).
TEST_F(WholeGame, TheBackKeyAsksToLeaveOnEveryPlatform) {
    const std::string script = json{{"t", 1}, {"key", "escape"}, {"down", true}}.dump() + "\n" +
                               json{{"t", 1.1}, {"key", "escape"}, {"down", false}}.dump() + "\n" +
                               tap(2, "CameraRig/Main Camera/ExitDialog/Yes");
    for (const char* platform : {"android", "desktop"}) {
        SCOPED_TRACE(platform);
        const Run r = run(std::string("--seconds 4 --platform ") + platform, progress(platform), script);
        EXPECT_TRUE(r.summary.value("quit", false)) << r.summary;
        EXPECT_EQ(r.summary.value("errors", -1), 0) << r.summary;
        EXPECT_EQ(r.scene(), "MainMenu");
    }
}

// From the main menu the autopilot plays the levels in turn as they open, and a recording of
// what it did replays to the same end without it.
TEST_F(WholeGame, TheAutopilotPlaysTheCampaignFromTheMenuAndItsRecordingReplays) {
    const std::string recording = dir_ + "/campaign.jsonl";
    const Run r = run("--autoplay --seconds 150 --record " + recording, progress());
    ASSERT_EQ(r.status, 0);
    const json& scenes = r.autopilot().at("scenes");
    ASSERT_GE(scenes.size(), 4u) << r.summary;
    EXPECT_EQ(scenes[0], "MainMenu");
    EXPECT_EQ(scenes[1], "LevelSelect") << "a new player skips the garage";
    EXPECT_EQ(scenes[2], "Gameplay");
    const json& levels = r.autopilot().at("levels");
    ASSERT_GE(levels.size(), 2u) << r.summary;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].at("level"), i + 1);
        if (i + 1 < levels.size()) {
            EXPECT_EQ(levels[i].at("outcome"), "success");
        }
    }
    EXPECT_GT(r.autopilot().at("actions").get<int>(), 10);

    const Run replay = run("", progress("replay"), readFile(recording));
    EXPECT_EQ(replay.summary.value("replayMismatch", -1), 0) << replay.summary;
    EXPECT_GT(replay.summary.value("replayChecks", 0), 100);
    EXPECT_EQ(replay.summary.value("stateHash", ""), r.summary.value("stateHash", "?"));
    EXPECT_EQ(replay.pref("LevelOpen"), r.pref("LevelOpen"));
    EXPECT_FALSE(replay.summary.contains("autopilot"));
}

// The pause dialog stops the countdown and the enemies where they are; resuming lets both go
// on. In one process, to see where everyone stands.
class PausedMission : public ::testing::Test {
protected:
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 20 + 0.5); ++i) engine->frame(0.05, 0.05);
    }
    void tap(const char* path) {
        ASSERT_TRUE(engine->world().system<UiSystem>()->click(path)) << path;
        seconds(0.05);
    }
    std::vector<Vec3> enemies() {
        std::vector<Vec3> at;
        for (GameObject* o : engine->world().findAllWithTag("Enemy")) at.push_back(o->transform().position());
        return at;
    }
    static float farthest(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
        float d = 0;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) d = std::max(d, glm::distance(a[i], b[i]));
        return d;
    }

    GameSession game{{.seed = 0}};
    Engine* engine = &game.engine();
};

TEST_F(PausedMission, PauseFreezesTheCountdownAndTheEnemiesAndResumeGoesOn) {
    Prefs::setInt("LevelOpen", 5);
    engine->scenes().loadScene("LevelSelect");
    seconds(0.1);
    tap("Canvas/Grid/Level5");
    for (int i = 0; i < 200 && engine->scenes().activeSceneName() != "Gameplay"; ++i) seconds(0.05);
    ASSERT_EQ(engine->scenes().activeSceneName(), "Gameplay");
    tap("Canvas/SkipButton");
    seconds(1);
    tap("Canvas/Briefing/Play");
    seconds(10); // the gunners are out and about
    auto* mission = engine->world().findObjectOfType<CustomContoller>();
    ASSERT_NE(mission, nullptr);
    ASSERT_TRUE(mission->countdownRunning());
    const std::vector<Vec3> before = enemies();
    ASSERT_FALSE(before.empty());

    tap("Canvas/HUD/Pause");
    const float pausedAt = mission->remainingTime();
    const std::vector<Vec3> pausedWhere = enemies();
    seconds(10);
    EXPECT_TRUE(CustomContoller::isGamePaused);
    EXPECT_NEAR(mission->remainingTime(), pausedAt, 1e-3f);
    EXPECT_EQ(enemies().size(), pausedWhere.size());
    EXPECT_LT(farthest(enemies(), pausedWhere), 1e-3f);

    tap("Canvas/PauseDialog/Panel/Resume");
    seconds(5);
    EXPECT_FALSE(CustomContoller::isGamePaused);
    EXPECT_NEAR(mission->remainingTime(), pausedAt - 5.05f, 0.1f);
    EXPECT_GT(farthest(enemies(), pausedWhere), 0.5f) << "the enemies walk on";
}

} // namespace
} // namespace zk
