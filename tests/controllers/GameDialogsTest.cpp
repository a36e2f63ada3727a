/*
 * Drives GameDialogs through its buttons and public calls in a small timed scene and checks what
 * the player would then see: the briefing, the start of play, pausing, scene changes and the four
 * outcome dialogs. Most tests follow one path: build a TimedFixture, seed prefs or static state,
 * open a scene by build index, run a frame so that the components start, act, and compare. The
 * order matters, because that first frame resets the time scale, the form cycle and the kill
 * counters. The progress a success stores is worked out from the build index. The last test checks
 * the scene's data instead of the running game.
 */
#include "camera/SmoothFollow.h"
#include "controllers/GameDialogs.h"
#include "controllers/TimeController.h"
#include "game/GameTypes.h"
#include "mission/LevelResults.h"
#include "mission/Missions.h"
#include "opponents/spawners/EnemySpawner.h"
#include "opponents/spawners/PlayerSpawner.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/kits/hud/Radar.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/DataChecker.h"
#include "support/FrameHook.h"
#include "support/TimedFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace zk {
using test::FrameHook;
using test::TimedFixture;

namespace {

const Transform* cameraTarget(const TimedFixture& t) { return t.camera->getComponent<SmoothFollow>()->target.get(); }
// A form's third child is the point the camera follows, so the scene's forms need at least three
// children, with that one at index 2.
const Transform* anchorOf(const GameObject* form) { return form->transform().child(2); }

} // namespace

class GameDialogsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const LogLine& l : log.lines())
            if (l.level == LogLevel::Error || l.level == LogLevel::Warning) ADD_FAILURE() << "unexpected: " << l.text;
    }
    // Warnings and errors still held here when the test ends make it fail; a test that calls
    // log.clear() takes the earlier messages out of that check.
    LogCapture log;
};

TEST_F(GameDialogsTest, StartUnfreezesAndBeginsTheCycleAtTheBoy) {
    TimedFixture t;
    t.open(3);
    // The count and the time scale are both spoiled before the first frame, so the two 1s below
    // can only come from the component's start.
    t.dialogs->transfarmCount = 3;
    Time::setTimeScale(0);
    t.frame();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(t.dialogs->transfarmCount, 1);
}

TEST_F(GameDialogsTest, TheBriefingPanelsSlideAwayAndTheMissionPanelTypesOnceItHasGrown) {
    TimedFixture t;
    t.level.MissionStatement = "Run";
    LevelManager::choose(t.level, 1);
    t.open(3);
    t.frame();
    // Looks the panel up anew at each call, as its x changes from frame to frame: 0 is its place
    // when shown, 810 and -810 are to either side.
    auto x = [&](const char* path) { return t.object(path).transform().localPosition().x; };
    t.click("Canvas/Briefing1/Skip");
    t.run(0.8);
    EXPECT_EQ(x("Canvas/Briefing2"), 810) << "the second panel waits 0.8 s";
    // At 1.54 s after the click the first panel has come to rest on the left; at 2.34 s the second
    // has reached the middle.
    t.run(0.74);
    EXPECT_EQ(x("Canvas/Briefing1"), -810);
    t.run(0.8);
    EXPECT_EQ(x("Canvas/Briefing2"), 0);

    Missions& typewriter = *t.object("Canvas/MissionPanel/Typewriter").getComponent<Missions>();
    t.click("Canvas/Briefing2/Skip");
    t.run(1.5);
    EXPECT_EQ(x("Canvas/Briefing2"), -810);
    EXPECT_EQ(t.object("Canvas/MissionPanel").transform().localScale(), Vec3(0, 0, 1)) << "the panel waits 1.8 s";
    // Counts on from the 1.5 s already run, 0.02 per frame, and gives up at 5 s, so that a panel
    // that never grows fails the check below instead of hanging the test.
    double grown = 1.5;
    while (t.object("Canvas/MissionPanel").transform().localScale() != Vec3(1, 1, 1) && grown < 5) {
        t.frame();
        grown += 0.02;
    }
    EXPECT_NEAR(grown, 2.3, 0.03) << "after 1.8 s, for 0.5 s";
    EXPECT_FALSE(typewriter.enabled()) << "enabled on the frame after the tween completes";
    t.frame();
    EXPECT_TRUE(typewriter.enabled());
    t.run(1);
    EXPECT_EQ(t.text("Canvas/MissionPanel/Label"), "Run");
}

TEST_F(GameDialogsTest, PlayStartsTheSpawnersTheFormAndTheControls) {
    for (bool survival : {false, true}) {
        SCOPED_TRACE(survival ? "survival" : "story");
        TimedFixture t;
        t.open(19);
        t.dialogs->isServivalMode = survival;
        // Muted before play, so that the volume of 1 below shows that Play turned the sound up.
        AudioListener::setVolume(0);
        t.frame();
        // Play removes this object, so it is held by a Ref, which tests false once its target is
        // gone.
        Ref<GameObject> video(&t.object("Video"));
        t.boy->setActive(false);
        t.click("Canvas/MissionPanel/Play");
        t.frame();
        EXPECT_FALSE(video);
        EXPECT_TRUE(t.object("GameManager").getComponent<EnemySpawner>()->enabled());
        // This is the one check that depends on the mode: PlayerSpawner starts in survival and
        // stays off in the story.
        EXPECT_EQ(t.object("GameManager").getComponent<PlayerSpawner>()->enabled(), survival);
        EXPECT_TRUE(t.boy->activeSelf());
        EXPECT_EQ(AudioListener::volume(), 1);
        EXPECT_FALSE(t.active("Canvas/MissionPanel"));
        EXPECT_TRUE(t.active("Canvas/HealthBar"));
        EXPECT_EQ(cameraTarget(t), anchorOf(t.boy));
        EXPECT_TRUE(t.boy->getComponent<Radar>()->enabled());
        EXPECT_TRUE(t.active("Canvas/Joystick"));
        EXPECT_TRUE(t.active("Canvas/ShootButton"));
    }
}

TEST_F(GameDialogsTest, PlayStartsTheCountdownOfAControllerThatWaitedForIt) {
    TimedFixture t;
    t.open(20);
    // With the controller off, the ten frames take nothing from the clock; the one frame after the
    // click takes 0.02 from 1000.
    t.timer->setEnabled(false);
    t.frames(10);
    t.click("Canvas/MissionPanel/Play");
    t.frame();
    EXPECT_TRUE(t.timer->enabled());
    EXPECT_NEAR(t.timer->timeToCompleteLevel, 1000 - 0.02f, 1e-3) << "counted from play, after its start";
}

TEST_F(GameDialogsTest, TheThreeDPlayButtonStartsPlayWithoutTheSpawnersVideoHealthBarOrJoystick) {
    TimedFixture t;
    t.open(3);
    t.frame();
    // The controller and the boy are switched off by hand first, so that the touch has to bring
    // both back.
    t.timer->setEnabled(false);
    t.boy->setActive(false);
    t.touch("Main Camera/play");
    EXPECT_TRUE(t.boy->activeSelf());
    EXPECT_FALSE(t.active("Canvas/MissionPanel"));
    EXPECT_EQ(cameraTarget(t), anchorOf(t.boy));
    EXPECT_TRUE(t.timer->enabled());
    EXPECT_TRUE(t.boy->getComponent<Radar>()->enabled());
    EXPECT_TRUE(t.active("Canvas/ShootButton"));
    EXPECT_FALSE(t.object("GameManager").getComponent<EnemySpawner>()->enabled());
    EXPECT_TRUE(t.active("Video"));
    EXPECT_FALSE(t.active("Canvas/HealthBar"));
    EXPECT_FALSE(t.active("Canvas/Joystick"));
}

TEST_F(GameDialogsTest, ThreeDButtonsAreKnownByName) {
    struct Case {
        const char* name;
        int scene;
        int loads;        // the build index loaded, -1 none
        bool loading;     // the overlay shows
        float timeScale;  // after the touch, from 0
        bool paused;      // isGamePaused after the touch, from true
        float volume;     // after the touch, from 0.5
        const char* logged;
    };
    // Time scale 0, paused true and volume 0.5 are chosen so that a change to any of them shows.
    // Signpost is a name without an action and leaves all three as they were, while Button_refill
    // changes the first two and not the volume.
    const Case cases[] = {
        {"Button_next", 7, 8, true, 0, true, 1, nullptr},
        {"Button_main", 7, 0, false, 0, true, 1, nullptr},
        {"home", 12, 0, false, 0, true, 1, nullptr},
        {"Button_restart", 7, 7, false, 0, true, 1, nullptr},
        {"Button_refill", 7, -1, false, 1, false, 0.5f, "refill"},
        {"Button_Exit", 7, -1, false, 1, true, 1, nullptr},
        {"Signpost", 7, -1, false, 0, true, 0.5f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimedFixture t;
        t.open(c.scene);
        t.frame();
        // Tells a reload from no load: restarting scene 7 ends at index 7 either way, but after a
        // reload the old camera is gone.
        Ref<GameObject> before(t.camera);
        Time::setTimeScale(0);
        TimeController::isGamePaused = true;
        AudioListener::setVolume(0.5f);
        // Seen before the frame's end, where a load replaces the scene.
        bool loading = false;
        GameObject& overlay = t.object("Canvas/Loading");
        // The hook samples the overlay in late update, while the old scene still stands. After a
        // load `overlay` must not be read, since its object goes with the scene; the copied
        // `loading` can be.
        t.camera->addComponent<FrameHook>()->onLateUpdate = [&] { loading = overlay.activeSelf(); };
        t.touch(std::string("Main Camera/") + c.name);
        EXPECT_EQ(loading, c.loading);
        EXPECT_EQ(Time::timeScale(), c.timeScale);
        EXPECT_EQ(TimeController::isGamePaused, c.paused);
        EXPECT_EQ(AudioListener::volume(), c.volume);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        // With no load expected, the old camera must still exist and there is no new index to
        // check.
        if (c.loads < 0) {
            EXPECT_TRUE(before) << "the scene stays";
            continue;
        }
        t.frames(3); // a reload goes in the background
        EXPECT_FALSE(before);
        EXPECT_EQ(t.activeIndex(), c.loads);
    }
}

TEST_F(GameDialogsTest, TheUserInterfaceButtonsChangeScene) {
    struct Case {
        const char* button;
        int loads;
        bool loading;
        const char* logged;
    };
    // From scene 9, Restart loads 9 again under the overlay, and Next goes to scene 2, not to 10.
    const Case cases[] = {
        {"Canvas/Paused/Home", 0, false, nullptr},
        {"Canvas/Failed/Main", 0, false, nullptr},
        {"Canvas/Success/Restart", 9, true, nullptr},
        {"Canvas/Success/Next", 2, false, "Application"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TimedFixture t;
        t.open(9);
        t.frame();
        Ref<GameObject> before(t.camera);
        t.click(c.button);
        // Read before further frames run, while the old scene and its overlay still exist.
        EXPECT_EQ(t.active("Canvas/Loading"), c.loading);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        t.frames(3);
        EXPECT_EQ(t.activeIndex(), c.loads);
        EXPECT_FALSE(before) << "a new scene";
    }
}

TEST_F(GameDialogsTest, PauseHidesTheFormAndTheFireButtonAndResumeBringsThemBack) {
    TimedFixture t;
    t.open(4);
    t.frame();
    t.click("Canvas/MissionPanel/Play");
    t.frame();
    t.click("Canvas/PauseButton");
    EXPECT_TRUE(t.active("Canvas/Paused"));
    EXPECT_TRUE(t.active("Canvas/AllBG"));
    EXPECT_FALSE(t.boy->activeSelf());
    EXPECT_FALSE(t.active("Canvas/ShootButton"));
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_EQ(Time::timeScale(), 0);
    t.click("Canvas/Paused/Resume");
    EXPECT_FALSE(t.active("Canvas/Paused"));
    EXPECT_FALSE(t.active("Canvas/AllBG"));
    EXPECT_TRUE(t.boy->activeSelf());
    EXPECT_TRUE(t.active("Canvas/ShootButton"));
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_EQ(Time::timeScale(), 1);

    // The 3D resume also switches the controller back on and turns the sound up.
    t.click("Canvas/PauseButton");
    // Both are undone by hand first, so that the 3D button has something to restore.
    t.timer->setEnabled(false);
    AudioListener::setVolume(0);
    t.touch("Main Camera/Button_resume");
    EXPECT_TRUE(t.timer->enabled());
    EXPECT_TRUE(t.boy->activeSelf());
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(AudioListener::volume(), 1);
}

// The stored level is the larger of the old value and the build index less one: scene 5 raises 0
// or 3 to 4, and leaves 4 and 9 as they are. A success adds 100 to the cash, taking 250 to 350.
TEST_F(GameDialogsTest, ASuccessPaysAndUnlocksTheSceneBeforeIt) {
    struct Case {
        int scene, levelOpen, stored;
    };
    for (const Case& c : {Case{5, 0, 4}, Case{5, 3, 4}, Case{5, 4, 4}, Case{5, 9, 9}, Case{3, 0, 2}}) {
        SCOPED_TRACE(::testing::Message() << "scene " << c.scene << ", LevelOpen " << c.levelOpen);
        // Several cases log the same level, 4, so an earlier case's line would satisfy the check
        // below if it were kept.
        log.clear();
        TimedFixture t;
        Prefs::setInt("LevelOpen", c.levelOpen);
        Prefs::setInt("myCash", 250);
        t.open(c.scene);
        t.frame();
        // Set to 1 so that the 0 below shows that the dialog muted the sound.
        AudioListener::setVolume(1);
        t.dialogs->Dia_Success();
        EXPECT_EQ(Prefs::getInt("LevelOpen"), c.stored);
        EXPECT_EQ(Prefs::getInt("myCash"), 350);
        EXPECT_TRUE(log.contains(fmt::format("LevelOpen..... = {}", c.stored)));
        EXPECT_EQ(AudioListener::volume(), 0);
        EXPECT_EQ(Time::timeScale(), 1) << "the dialogs leave the time scale to their callers";
    }
}

// Story level K (the scene at build index K + 2) opens the next button of its group of five on
// the story screen; the sixteenth level and the other timed scenes open none.
TEST_F(GameDialogsTest, AStoryWinWritesTheKeyOfItsPlaceInItsGroup) {
    struct Case {
        int scene;
        const char* key; // nullptr: none written
    };
    // Traced: scene 14 is level 12, the second of the third group, hence LevelOpenBoos_lvl2; scene
    // 8 is level 6, the first of the second group, hence LevelOpenZoom_lvl1. Scenes 2 and 18 lie
    // just outside the fifteen levels that have a key.
    for (const Case& c : {Case{3, "LevelOpenSuv_lvl1"}, Case{6, "LevelOpenSuv_lvl4"}, Case{7, "LevelOpenSuv_lvl5"},
                          Case{8, "LevelOpenZoom_lvl1"}, Case{14, "LevelOpenBoos_lvl2"}, Case{17, "LevelOpenBoos_lvl5"},
                          Case{18, nullptr}, Case{19, nullptr}, Case{2, nullptr}}) {
        SCOPED_TRACE(::testing::Message() << "scene " << c.scene);
        TimedFixture t;
        t.open(c.scene);
        t.frame();
        t.dialogs->Dia_Success();
        // Collects the keys that begin with LevelOpen, except the plain LevelOpen, and compares
        // the whole list, so a second key written by mistake fails too. This relies on a new
        // fixture starting without such keys.
        std::vector<std::string> written;
        for (const auto& [key, value] : Prefs::all())
            if (key.starts_with("LevelOpen") && key != "LevelOpen")
                written.push_back(key + "=" + std::to_string(value));
        EXPECT_EQ(written, c.key ? std::vector<std::string>{std::string(c.key) + "=1"} : std::vector<std::string>{});
    }
}

TEST_F(GameDialogsTest, ASuccessKeepsTheStoryLevelWonAndItsBestKills) {
    struct Case {
        int scene, enemies, animals, police;
        int level; // the story's number of that scene
        int best;  // after an earlier win with 9 kills
    };
    // The kills are the sum of the three counters, and the larger total is kept: 2 + 8 = 10 beats
    // the earlier 9, 5 does not, and 12 policemen do. The level is the build index less two, so
    // scene 22 is level 20.
    for (const Case& c : {Case{3, 2, 8, 0, 1, 10}, Case{5, 5, 0, 0, 3, 9}, Case{22, 0, 0, 12, 20, 12}}) {
        SCOPED_TRACE(::testing::Message() << "scene " << c.scene);
        log.clear();
        TimedFixture t;
        // Stores the earlier win before the scene opens, so that the new total has a record to be
        // compared with.
        Prefs::setInts(LevelResults::win(LevelResults::kStory, c.level, 9));
        t.open(c.scene);
        t.frame();
        // Set after the first frame, because the controller's start puts the counters back to
        // zero.
        TimeController::enemyCounter = c.enemies;
        TimeController::animalCounter = c.animals;
        TimeController::policeCounter = c.police;
        t.dialogs->Dia_Success();
        EXPECT_EQ(Prefs::getInt("LevelWon.story." + std::to_string(c.level)), 1);
        EXPECT_EQ(Prefs::getInt("LevelBest.story." + std::to_string(c.level)), c.best);
        EXPECT_FALSE(LevelResults::of(LevelResults::kRobot, c.level).won) << "the robots' own stay apart";
    }
}

// The first outcome is opened by the case's own function, and then all four are called in turn, so
// the same kind is also tried a second time.
TEST_F(GameDialogsTest, EveryOutcomeDialogEndsPlayAndTheFirstOneStays) {
    struct Case {
        const char* what;
        std::function<void(GameDialogs&)> open;
        const char* dialog;
    };
    const Case cases[] = {
        {"success", [](GameDialogs& d) { d.Dia_Success(); }, "Canvas/Success"},
        {"failed", [](GameDialogs& d) { d.Dia_Failed("Caught!"); }, "Canvas/Failed"},
        {"game over", [](GameDialogs& d) { d.Dia_GameOver(); }, "Canvas/GameOver"},
        {"times up", [](GameDialogs& d) { d.Dia_TimesUp(); }, "Canvas/TimesUp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimedFixture t;
        t.open(6);
        t.frame();
        t.click("Canvas/MissionPanel/Play");
        t.frame();
        c.open(*t.dialogs);
        EXPECT_TRUE(t.active(c.dialog));
        EXPECT_TRUE(t.active("Canvas/AllBG"));
        EXPECT_TRUE(TimeController::isGamePaused);
        EXPECT_FALSE(t.boy->activeSelf());
        EXPECT_FALSE(t.active("Canvas/ShootButton"));
        EXPECT_FALSE(t.active("Canvas/PauseButton"));
        // Of the four calls only Dia_Failed takes a text, so the statement is checked for that
        // case alone.
        if (std::string(c.what) == "failed") {
            EXPECT_EQ(t.text("Canvas/Failed/Statement"), "Caught!");
        }
        // Read after the first outcome, so that in the success case it already includes the
        // payment and a second one would show.
        const int cash = Prefs::getInt("myCash");
        // A later outcome, of any kind, changes nothing.
        t.dialogs->Dia_Failed("Later");
        t.dialogs->Dia_Success();
        t.dialogs->Dia_GameOver();
        t.dialogs->Dia_TimesUp();
        EXPECT_EQ(Prefs::getInt("myCash"), cash);
        for (const char* other : {"Canvas/Success", "Canvas/Failed", "Canvas/GameOver", "Canvas/TimesUp"})
            EXPECT_EQ(t.active(other), std::string(other) == c.dialog) << other;
        // In the failed case the dialog is open already, so a replaced text would be the visible
        // sign that the second call got through.
        EXPECT_NE(t.text("Canvas/Failed/Statement"), "Later");
    }
}

TEST_F(GameDialogsTest, DialogsSkipAMissingFormAndPauseButton) {
    TimedFixture t;
    t.open(6);
    t.frame();
    // With both references cleared the dialog must still open. The pause button then stays on
    // screen, because the field that leads to it is empty, whereas the outcome test above sees it
    // hidden.
    t.dialogs->fighter = nullptr;
    t.dialogs->btn_Paused = nullptr;
    t.dialogs->Dia_GameOver();
    EXPECT_TRUE(t.active("Canvas/GameOver"));
    EXPECT_TRUE(t.active("Canvas/PauseButton"));
}

// First the fixture's own data must pass without a problem; then a copy with two planted mistakes
// must report exactly those two.
TEST_F(GameDialogsTest, TheDataCheckerKnowsTheDesignerFieldsOfBoth) {
    registerPlatformTypes();
    registerGameTypes();
    std::ostringstream ok;
    EXPECT_EQ(checkData(ZK_TEST_DATA_DIR "/timed", ok), 0) << ok.str();

    namespace fs = std::filesystem;
    // mkdtemp overwrites the six X's in place, which is why the pattern is a mutable string; after
    // the call it holds the path of the new directory.
    std::string pattern = (fs::temp_directory_path() / "zk-timed-check-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path dir = pattern;
    fs::create_directories(dir / "scenes");
    fs::copy_file(fs::path(ZK_TEST_DATA_DIR) / "timed/scenes/build.json", dir / "scenes/build.json");
    std::ifstream in(fs::path(ZK_TEST_DATA_DIR) / "timed/scenes/Timed.json");
    std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Renames the first occurrence of a key by adding an x, so "maincamera" becomes "maincamerax";
    // field.size() + 2 covers the name and its two quotes. The ASSERT leaves only the lambda, not
    // the test.
    auto drop = [&](const std::string& field) {
        const std::size_t at = scene.find("\"" + field + "\": ");
        ASSERT_NE(at, std::string::npos) << field;
        scene.replace(at, field.size() + 2, "\"" + field + "x\"");
    };
    drop("maincamera"); // TimeController.maincamera becomes an unknown field
    // The trailing comma and space are part of the search text, so that erasing the pair leaves
    // valid JSON.
    const std::size_t cam = scene.find("\"Cam\": {\"ref\": \"Main Camera\"}, ");
    ASSERT_NE(cam, std::string::npos);
    scene.erase(cam, std::string("\"Cam\": {\"ref\": \"Main Camera\"}, ").size());
    // The stream is a temporary, closed at the end of this statement, so the scene is written out
    // before checkData reads it.
    std::ofstream(dir / "scenes/Timed.json") << scene;
    std::ostringstream out;
    // One unknown field and one missing required reference make two problems.
    EXPECT_EQ(checkData(dir.string(), out), 2);
    EXPECT_NE(out.str().find("maincamerax"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("required reference GameDialogs.Cam"), std::string::npos) << out.str();
    // The error_code overload reports a failure instead of throwing, so a directory that can't be
    // removed does not fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace zk
