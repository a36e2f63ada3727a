// The shipped front end as a player meets it: the real scene files under data/scenes, run
// through the real executable and through an in-process engine with a finger on the screen.
#include "frontend/SelectionScene.h"
#include "frontend/excavatorselectionscript.h"
#include "game/Autopilot.h"
#include "platform/app/Options.h"
#include "game/GameSession.h"
#include "mission/LevelManager.h"
#include "platform/app/Engine.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <utility>

namespace zk {
namespace {

std::string tempDir() { return GameSession::makeTempDir("zk-scenes"); }

// Runs the real executable; its standard output (the summary line of a headless run).
std::string run(const std::string& args) {
    const std::string cmd = std::string(ZK_EXE) + " " + args + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p.get())) out += buf.data();
    return out;
}

TEST(ShippedScenes, EachFrontEndScreenRunsTenSecondsWithoutAnError) {
    for (const char* scene : {"MainMenu", "Garage", "LevelSelect", "StorySelect", "NumberedSelect"}) {
        SCOPED_TRACE(scene);
        const std::string dir = tempDir();
        const std::string out = run(std::string("--headless --frames 600 --scene ") + scene + " --data-dir " + dir);
        EXPECT_NE(out.find("\"errors\":0"), std::string::npos) << out;
        // Nothing on these screens moves on by itself.
        EXPECT_NE(out.find(std::string("\"scene\":\"") + scene + "\""), std::string::npos) << out;
        std::filesystem::remove_all(dir);
    }
    // Level 1 with robot 1 goes through the level select and loads the mission scene.
    const std::string dir = tempDir();
    const std::string out = run("--headless --frames 30 --level 1 --robot 1 --data-dir " + dir);
    EXPECT_NE(out.find("\"scene\":\"Gameplay\""), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

// Runs the real executable; its exit status and all it wrote, both streams.
std::pair<int, std::string> runAll(const std::string& args) {
    const std::string cmd = std::string(ZK_EXE) + " " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p.get())) out += buf.data();
    const int status = pclose(p.release());
    return {WEXITSTATUS(status), out};
}

// A mission the command line cannot start is refused with exit code 2 and what is wrong with it;
// one it can start starts, whatever the level select's rules would say.
TEST(ShippedScenes, TheCommandLineStartsTheMissionsThereAreAndRefusesTheOthers) {
    struct Refused {
        const char* args;
        const char* says;
    };
    const Refused refused[] = {
        {"--scene Gameplay", "no level was chosen: use --level N"},
        {"--scene 23", "no level was chosen: use --level N"}, // Gameplay, by build index
        {"--level 99 --robot 1", "--level is 1 to 20, got 99"},
        {"--level 21 --robot 1", "--level is 1 to 20, got 21"},
        {"--level 2147483647 --robot 1", "--level is 1 to 20, got 2147483647"},
        {"--level 0 --robot 1", "--level is 1 to 20, got 0"},
    };
    const std::string dir = tempDir();
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.args);
        const auto [status, out] = runAll(std::string("--headless --frames 30 --data-dir ") + dir + " " + c.args);
        EXPECT_EQ(status, 2) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_EQ(out.find("EnemySpawner.Player"), std::string::npos) << out;
    }
    // Robot 6, which the level select refuses everywhere, and a level it has no button for.
    for (const char* args : {"--level 5 --robot 6", "--level 17 --robot 2", "--level 1 --robot 3"}) {
        SCOPED_TRACE(args);
        const std::string out = run(std::string("--headless --frames 90 --data-dir ") + dir + " " + args);
        EXPECT_NE(out.find("\"scene\":\"Gameplay\""), std::string::npos) << out;
        EXPECT_NE(out.find("\"errors\":0"), std::string::npos) << out;
    }
    std::filesystem::remove_all(dir);
}

// The mission scene loaded with no level chosen says so, instead of blaming a field of the first
// behaviour that looked.
TEST(ShippedScenes, TheMissionSceneWithoutALevelSaysNoLevelWasChosen) {
    GameSession game;
    LogCapture log;
    game.engine().scenes().loadScene("Gameplay");
    for (int i = 0; i < 3; ++i) game.engine().frame(1.0 / 60, 1.0 / 60);
    EXPECT_TRUE(log.contains("no level was chosen: use --level N"));
    EXPECT_FALSE(log.contains("EnemySpawner.Player"));
}

// The whole engine on the shipped data, with a temporary saved progress and recorded adverts.
class FrontEndRoad : public ::testing::Test {
protected:
    void open(const std::string& scene) {
        engine->scenes().loadScene(scene);
        frames(2);
        ASSERT_EQ(active(), scene);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0 / 60, 1.0 / 60);
    }
    const std::string& active() { return engine->scenes().activeSceneName(); }
    GameObject& object(const std::string& path) {
        GameObject* o = engine->world().findIncludingInactive(path);
        if (!o) throw std::runtime_error("the scene has no " + path);
        return *o;
    }
    // A finger down and up where the camera shows the object.
    void tap(const Camera& camera, const GameObject& target) {
        const Vec3 p = camera.worldToScreenPoint(target.transform().position());
        Input::queuePointer(0, true, {p.x, p.y});
        frames(1);
        Input::queuePointer(0, false, {p.x, p.y});
        frames(1);
    }

    GameSession game{{.seed = 0}};
    Engine* engine = &game.engine();
};

// Touching the 3D play button plays, on any screen shape: the touch area of play sits on it.
TEST_F(FrontEndRoad, MenuPlayLeadsToTheLevelSelectThenTheGarageAfterAWin) {
    struct Case {
        int width, height, firstWin;
        const char* next;
    };
    for (const Case c : {Case{1280, 720, 0, "LevelSelect"}, Case{1024, 768, 0, "LevelSelect"},
                         Case{2400, 1080, 1, "Garage"}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::setSize(c.width, c.height);
        Prefs::setInt("1stlevelComplete", c.firstWin);
        open("MainMenu");
        const Camera& camera = *object("CameraRig/Main Camera").getComponent<Camera>();
        tap(camera, object("CameraRig/Main Camera/PlayFrame/Play"));
        frames(40);
        EXPECT_EQ(active(), c.next);
    }
}

// The exit confirmation's buttons lie in front of its panel, so the menu's ray reaches them.
TEST_F(FrontEndRoad, AndroidBackAsksBeforeLeavingTheMenu) {
    Input::setPlatform(Platform::Android);
    open("MainMenu");
    const Camera& camera = *object("CameraRig/Main Camera").getComponent<Camera>();
    GameObject& dialog = object("CameraRig/Main Camera/ExitDialog");
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave);
        Input::queueKey(Key::Escape, true);
        frames(1);
        Input::queueKey(Key::Escape, false);
        frames(1);
        ASSERT_TRUE(dialog.activeSelf());
        tap(camera, object(std::string("CameraRig/Main Camera/ExitDialog/") + (leave ? "Yes" : "No")));
        EXPECT_EQ(dialog.activeSelf(), leave);
        EXPECT_EQ(Application::isQuitRequested(), leave);
    }
}

// Robot 6, refused every level on the level select, wins level 3 from the numbered screen: the
// autopilot, given that level and robot, goes there by the level select's ALL ROBOTS.
TEST_F(FrontEndRoad, RobotSixWinsLevelThreeFromTheNumberedScreen) {
    Prefs::setInt("LevelOpen", 3);
    excavatorselectionscript::robot = 6;
    open("LevelSelect");
    Options plan;
    plan.level = 3;
    plan.robot = 6;
    Autopilot::start(*engine, plan);
    const Autopilot& pilot = *Autopilot::running();
    std::vector<std::string> scenes{active()};
    for (int i = 0; i < 60 * 300 && pilot.played().count() == 0; ++i) {
        frames(1);
        if (active() != scenes.back()) scenes.push_back(active());
    }
    ASSERT_EQ(pilot.played().count(), 1u) << ::testing::PrintToString(scenes);
    const Autopilot::Played& played = pilot.played().back();
    EXPECT_EQ(played.level, 3);
    EXPECT_EQ(played.robot, 6);
    EXPECT_EQ(played.outcome, "success");
    EXPECT_EQ(scenes, (std::vector<std::string>{"LevelSelect", "NumberedSelect", "Gameplay"}));
    EXPECT_EQ(Prefs::getInt("LevelOpen"), 4);
}

TEST_F(FrontEndRoad, GarageSelectGoesOnAndLevelOneLoadsTheMission) {
    open("Garage");
    ASSERT_TRUE(engine->world().find("Canvas/Select"));
    ASSERT_TRUE(engine->world().system<UiSystem>()->click("Canvas/Select"));
    frames(2);
    ASSERT_EQ(active(), "LevelSelect");

    GameObject& level1 = object("Canvas/Grid/Level1");
    EXPECT_FALSE(level1.transform().child(0)->gameObject().activeSelf());
    ASSERT_TRUE(engine->world().system<UiSystem>()->click(level1));
    ASSERT_EQ(LevelManager::current().levelNumber, 1);
    EXPECT_TRUE(object("Canvas/Loading").activeSelf());
    frames(6);
    EXPECT_EQ(active(), "Gameplay");
}

// Every level button is wired to its own number, starts locked, and has its two markers.
TEST_F(FrontEndRoad, LevelButtonsOpenTheirOwnLevel) {
    open("LevelSelect");
    for (int n = 1; n <= SelectionScene::kLevelButtons; ++n) {
        SCOPED_TRACE(n);
        GameObject& b = object("Canvas/Grid/Level" + std::to_string(n));
        auto* button = b.getComponent<Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->enabled(), n == 1);
        ASSERT_EQ(button->onClick.bindings.size(), 1u);
        EXPECT_EQ(button->onClick.bindings[0].op, "OpenLevel");
        EXPECT_EQ(button->onClick.bindings[0].intArg, n);
        EXPECT_EQ(b.transform().child(0)->gameObject().activeSelf(), n != 1);
        EXPECT_FALSE(b.transform().child(1)->gameObject().activeSelf());
    }
}

// The records must be winnable with the mission scene's rules: the enemy and tank spawners
// send only their first wave unless re-spawning is switched on, the tank spawner places nothing
// before level 4, and only levels 1 and 2 have cut-scenes.
TEST_F(FrontEndRoad, LevelRecordsCanBeWonAndPayForEveryRobot) {
    open("LevelSelect");
    const auto& levels = engine->world().findObjectOfType<SelectionScene>()->levels;
    ASSERT_EQ(levels.size(), 20u);
    std::set<std::string> statements;
    int campaignPay = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelManager& l = levels[i];
        const int n = static_cast<int>(i) + 1;
        SCOPED_TRACE(n);
        EXPECT_GE(l.NumOfInitialEnemies, l.NumOfEnemies);
        EXPECT_GE(l.NumOfInitialTanks, l.NumOfTanks);
        if (n <= 2) {
            EXPECT_EQ(l.NumOfEnemies + l.NumOfTanks, 0);
        } else {
            EXPECT_GT(l.NumOfEnemies, 0);
        }
        if (n <= 3) {
            EXPECT_EQ(l.NumOfTanks, 0);
        }
        if (l.isEnableTime) {
            EXPECT_GE(l.Time, 60.0f + 15.0f * static_cast<float>(l.NumOfEnemies) + 30.0f * static_cast<float>(l.NumOfTanks));
        }
        EXPECT_EQ(l.willStartWithVideo, n == 2);
        EXPECT_EQ(l.willEndWithVideo, n == 1);
        if (l.willEndWithVideo) {
            EXPECT_GE(l.endVideoTime, 7.5f); // the level-1 cut-scene's length
        }
        EXPECT_GT(l.CoinsOnComplete, 0);
        EXPECT_TRUE(statements.insert(l.MissionStatement).second) << "a mission text is used twice";
        if (n <= 15) campaignPay += l.CoinsOnComplete;
    }
    // The level select plays levels 1 to 15; winning each once buys the dearest robot.
    EXPECT_GE(campaignPay, 4000);
}

} // namespace
} // namespace zk
