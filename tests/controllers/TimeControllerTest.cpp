/*
 * Checks the controller that runs a level's clock, watches the kills and decides how the level
 * ends. The tests write the static kill counters and flags directly, advance a TimedFixture mostly
 * in steps of 0.02 s, and look at the dialogs, texts, prefs and time scale that follow. Which rule
 * applies depends on the scene's build index, so several tests loop over a table of scenes with
 * values just below and just past a threshold. Counters are set after the first frame, since the
 * controller's start zeroes them. Many checks sit within a few frames of the end of a wait, so the
 * run lengths matter.
 */
#include "controllers/GameDialogs.h"
#include "controllers/TimeController.h"
#include "opponents/spawners/EnemySpawner.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "support/FrameHook.h"
#include "support/TimedFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace zk {
using test::FrameHook;
using test::TimedFixture;

namespace {

Vec3 scaleOf(const TimedFixture& t, const char* path) { return t.object(path).transform().localScale(); }

} // namespace

class TimeControllerTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const LogLine& l : log.lines())
            if (l.level == LogLevel::Error || l.level == LogLevel::Warning) ADD_FAILURE() << "unexpected: " << l.text;
    }
    LogCapture log;
};

TEST_F(TimeControllerTest, StartZeroesTheCountersAndTakesItsTimeFromTheTableByBuildIndex) {
    struct Case {
        int scene;
        float seconds;
    };
    // The scenes sit on the edges of the table's ranges: 2 stands alone at 100 s between 1 at 180
    // and 3 at 500000, and 18 and 19 lie on either side of the step down to 1000.
    const Case cases[] = {{0, 180}, {1, 180}, {2, 100}, {3, 500000}, {18, 500000},
                          {19, 1000}, {21, 1000}, {22, 1000}, {24, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TimedFixture t;
        // These are static and outlive a scene, so they are spoiled before it opens to show that
        // the start resets them; check1 belongs to the controller itself and is set once the scene
        // is open.
        TimeController::enemyCounter = TimeController::animalCounter = TimeController::policeCounter = 3;
        TimeController::heliIsCrashed = TimeController::isTimeOver = TimeController::isGamePaused = true;
        t.open(c.scene);
        t.timer->check1 = true;
        Time::setTimeScale(0);
        t.frame();
        EXPECT_EQ(TimeController::enemyCounter + TimeController::animalCounter + TimeController::policeCounter, 0);
        EXPECT_FALSE(TimeController::heliIsCrashed || TimeController::isTimeOver || TimeController::isGamePaused);
        EXPECT_FALSE(t.timer->check1);
        EXPECT_EQ(Time::timeScale(), 1) << "the scene starts unfrozen";
        // Near 500000 a float moves in steps of 1/32, about 0.031, which is coarser than a frame
        // of 0.02, so the tolerance has to be wider than one such step.
        EXPECT_NEAR(t.timer->timeToCompleteLevel, c.seconds - 0.02f, 0.04f) << "the first frame counts";
    }
}

TEST_F(TimeControllerTest, CompletionRulesFireJustPastTheirThresholdAndOpenTheSuccessFrozen2_5sLater) {
    struct Case {
        int scene;
        bool animals; // else enemies
        int below, past;
    };
    // `below` is the last count that must not win and `past` the first that must: scene 3 holds at
    // 4 animals and fires at 5.
    const Case cases[] = {{3, true, 4, 5},    {4, false, 9, 10},  {5, false, 11, 12}, {6, false, 99, 100},
                          {7, true, 5, 6},    {8, false, 24, 25}, {11, false, 39, 40}, {12, false, 44, 45},
                          {15, false, 44, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TimedFixture t;
        t.open(c.scene);
        t.frame();
        // A reference to the static counter, so the assignments below reach the controller.
        int& counter = c.animals ? TimeController::animalCounter : TimeController::enemyCounter;
        counter = c.below;
        // 3 s is longer than the 2.5 s wait, so a rule that fired too early would have opened its
        // dialog by now.
        t.run(3);
        EXPECT_FALSE(t.dialogs->outcomeShown());
        // Play was not pressed in this test, so the bar is switched on by hand for its removal to
        // show.
        t.object("Canvas/HealthBar").setActive(true);
        counter = c.past;
        t.frame();
        EXPECT_FALSE(t.active("Canvas/HealthBar")) << "the controls go at once";
        // The rule fired in the frame before; 2.48 s takes the wait to one frame short of 2.5, and
        // the next frame completes it.
        t.run(2.48);
        EXPECT_FALSE(t.active("Canvas/Success"));
        EXPECT_EQ(Time::timeScale(), 1);
        t.frame();
        EXPECT_TRUE(t.active("Canvas/Success"));
        EXPECT_EQ(Time::timeScale(), 0);
    }
}

TEST_F(TimeControllerTest, ScenesWithoutACompletionRuleEndOnlyByThePoliceOrTheClock) {
    for (int scene : {0, 9, 10, 13, 14, 16, 17, 18, 19, 22}) {
        SCOPED_TRACE(scene);
        TimedFixture t;
        t.open(scene);
        t.frame();
        // Far past the highest threshold in the completion table, which is 100. The police counter
        // stays at 0 and 5 s is too short for the clock, so neither of the two remaining endings
        // can come.
        TimeController::enemyCounter = 1000;
        TimeController::animalCounter = 1000;
        t.run(5);
        EXPECT_FALSE(t.dialogs->outcomeShown());
    }
}

TEST_F(TimeControllerTest, KillingPoliceFailsEverywhereButThePoliceSceneWhoseReadOutCountsThem) {
    struct Case {
        int scene;
        bool fails;
        const char* readOut;
    };
    // The enemy counter is still 0 here, so "1" can only be the police count, while "12" is
    // neither counter.
    for (const Case& c : {Case{3, true, "12"}, Case{19, true, "12"}, Case{21, true, "12"}, Case{22, false, "1"}}) {
        SCOPED_TRACE(c.scene);
        TimedFixture t;
        t.open(c.scene);
        t.frame();
        TimeController::policeCounter = 1;
        t.run(3);
        EXPECT_EQ(t.text("Canvas/EnemyKilled"), c.readOut);
        EXPECT_EQ(t.active("Canvas/Failed"), c.fails);
        if (c.fails) {
            EXPECT_EQ(t.text("Canvas/Failed/Statement"), "Do Not kill the Police Man!");
        }
    }
}

TEST_F(TimeControllerTest, SceneEightFailsOnTheLostDogOnlyAfterThreeKills) {
    struct Case {
        int kills;
        bool dogLost, fails;
    };
    // The first two cases each lack one of the two conditions. Three kills are also well below the
    // 25 that would win scene 8, so the failure is the only ending in reach.
    for (const Case& c : {Case{2, true, false}, Case{3, false, false}, Case{3, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.kills << (c.dogLost ? " dog lost" : " dog alive"));
        TimedFixture t;
        t.open(8);
        t.frame();
        if (c.dogLost) t.world.destroy(t.object("Dog"));
        // Lets the removal of the dog take effect before the kills are set.
        t.frame();
        TimeController::enemyCounter = c.kills;
        t.run(3);
        EXPECT_EQ(t.active("Canvas/Failed"), c.fails);
        if (c.fails) {
            EXPECT_EQ(t.text("Canvas/Failed/Statement"), "Dog is Killed!");
        }
    }
}

TEST_F(TimeControllerTest, SceneTwosHundredSecondsEndInASuccessAtOnceWithoutAFreeze) {
    TimedFixture t;
    t.open(2);
    // 100 - 0.5 k: still 0 after 200 frames, below it in the next.
    t.frames(200, 0.5);
    EXPECT_FALSE(t.active("Canvas/Success"));
    t.frame(0.5);
    EXPECT_TRUE(t.active("Canvas/Success"));
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Prefs::getInt("myCash"), 100);
    // Another 5 s with the dialog open must neither move the clock nor pay the 100 again.
    const float left = t.timer->timeToCompleteLevel;
    t.frames(10, 0.5);
    EXPECT_EQ(t.timer->timeToCompleteLevel, left) << "the dialog stops the clock";
    EXPECT_EQ(Prefs::getInt("myCash"), 100);
}

TEST_F(TimeControllerTest, TheCountdownStandsWhileADialogIsOpenAndGoesOnWhenItIsCleared) {
    TimedFixture t;
    t.open(0);
    t.frame();
    // Taken after the first frame, so that the start has already set the clock.
    const float before = t.timer->timeToCompleteLevel;
    // The times-up dialog leaves the time scale alone: only the flag holds the clock.
    t.dialogs->Dia_TimesUp();
    t.run(2);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(t.timer->timeToCompleteLevel, before);
    t.touch("Main Camera/Button_refill");
    EXPECT_TRUE(log.contains("refill"));
    // The touch cleared the pause flag, so fifty frames of 0.02 s count down again.
    t.run(1);
    // The controller's frame ran before the button's in the frame of the touch.
    EXPECT_NEAR(t.timer->timeToCompleteLevel, before - 1, 1e-3f);
}

TEST_F(TimeControllerTest, TheAlertGrowsInHalfASecondAndIsGoneHalfASecondAfterThreeSecondsWithItsReinforcement) {
    TimedFixture t;
    t.open(6);
    t.frame();
    EnemySpawner& spawner = *t.object("GameManager").getComponent<EnemySpawner>();
    TimeController::enemyCounter = 7;
    t.frame();
    EXPECT_TRUE(t.timer->check1);
    EXPECT_TRUE(spawner.canReSpwan) << "every alert brings its reinforcement";
    // Counted from the alert, 0.2 s is in mid-growth, 0.6 s is past the half second of growth,
    // about 3.26 s is inside the shrinking from 3 to 3.5 s, and 3.56 s is after it. A changed run
    // length must keep each check on its side of these turning points.
    t.run(0.2);
    EXPECT_GT(scaleOf(t, "Canvas/Alert").x, 0);
    t.run(0.4);
    EXPECT_EQ(scaleOf(t, "Canvas/Alert"), Vec3(1, 1, 1));
    t.run(2.34); // 2.96 s after the alert began
    EXPECT_EQ(scaleOf(t, "Canvas/Alert"), Vec3(1, 1, 1));
    t.run(0.3);
    const Vec3 shrinking = scaleOf(t, "Canvas/Alert");
    EXPECT_LT(shrinking.x, 1);
    EXPECT_GT(shrinking.x, 0);
    EXPECT_EQ(shrinking.z, 1) << "x and y only";
    t.run(0.3);
    EXPECT_EQ(scaleOf(t, "Canvas/Alert"), Vec3(0, 0, 1));
}

TEST_F(TimeControllerTest, ScriptedEventsHappenOncePastTheirThreshold) {
    struct Case {
        int scene, below, past;
        bool reinforcement, door, alert, zombie;
    };
    // Scene 14 brings the wave, the door and the alert together at 10 kills; scene 5 brings only
    // the wave at 2, and scene 10 only the zombie at 35.
    const Case cases[] = {
        {5, 1, 2, true, false, false, false},   {15, 4, 5, true, false, false, false},
        {17, 4, 5, true, false, false, false},  {14, 9, 10, true, true, true, false},
        {16, 8, 9, true, true, true, false},    {10, 34, 35, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TimedFixture t;
        t.open(c.scene);
        t.frame();
        EnemySpawner& spawner = *t.object("GameManager").getComponent<EnemySpawner>();
        // Read before the threshold is passed, so that the later comparison shows just what the
        // event took.
        const int waiting = spawner.totalCount;
        TimeController::enemyCounter = c.below;
        t.frames(2);
        EXPECT_FALSE(t.timer->check1);
        TimeController::enemyCounter = c.past;
        t.run(0.4);
        // A changed count that is still past the threshold must not set the event off again.
        TimeController::enemyCounter = c.past + 1;
        t.run(0.4);
        EXPECT_TRUE(t.timer->check1);
        // The scene's waves are 100 s apart: a second call would have taken two more.
        EXPECT_EQ(spawner.totalCount, c.reinforcement ? waiting - 2 : waiting) << "one further wave, once";
        EXPECT_EQ(spawner.canReSpwan, c.reinforcement);
        // The angle may be read back as 350 instead of -10; the remainder by 360 folds 350 to -10,
        // so both forms pass.
        EXPECT_NEAR(std::remainder(t.object("Door").transform().localEulerAngles().y, 360.0f), c.door ? -10 : 0, 1e-3f);
        EXPECT_EQ(scaleOf(t, "Canvas/Alert").x, c.alert ? 1 : 0);
        EXPECT_EQ(t.active("Zombie"), c.zombie);
    }
}

TEST_F(TimeControllerTest, ASuccessReachedByTheRuleAndTheClockPaysOnce) {
    struct Case {
        const char* what;
        float clock; // seconds left when the rule fires; past the rule's 2.5 s means it comes first
    };
    // With 1000 s left the rule opens the dialog at 2.5 s. With 1 s left the clock opens it and
    // pays first, and the rule's sequence then finds an outcome open at 2.5 s: it pays nothing
    // more but still freezes the game.
    for (const Case& c : {Case{"the rule alone, holding for many frames", 1000}, Case{"the clock first", 1}}) {
        SCOPED_TRACE(c.what);
        // The line counted below must appear exactly once per case, so the one logged by the case
        // before is dropped.
        log.clear();
        TimedFixture t;
        t.open(3);
        t.frame();
        t.timer->timeToCompleteLevel = c.clock;
        TimeController::animalCounter = 5;
        t.run(6);
        EXPECT_TRUE(t.active("Canvas/Success"));
        EXPECT_EQ(Prefs::getInt("myCash"), 100);
        EXPECT_EQ(Prefs::getInt("LevelOpen"), 2);
        EXPECT_EQ(log.count("LevelOpen..... = "), 1);
        EXPECT_EQ(Time::timeScale(), 0) << "the rule's sequence still freezes the game";
    }
}

TEST_F(TimeControllerTest, TheHelicoptersCrashFailsASecondLaterLeavingTheGameRunning) {
    TimedFixture t;
    t.open(19);
    t.frame();
    TimeController::heliIsCrashed = true;
    t.frame();
    EXPECT_EQ(log.count("it is called......"), 1);
    // 0.96 s stops two frames short of the one second wait; 0.06 s more takes it past the end.
    t.run(0.96);
    EXPECT_FALSE(t.active("Canvas/Failed"));
    t.run(0.06);
    EXPECT_TRUE(t.active("Canvas/Failed"));
    EXPECT_EQ(t.text("Canvas/Failed/Statement"), "");
    EXPECT_EQ(Time::timeScale(), 1);
    t.run(2);
    EXPECT_EQ(log.count("it is called......"), 1) << "started once";
}

TEST_F(TimeControllerTest, WithNoLevelChosenTheKillsReadOutShowsThisScenesKills) {
    TimedFixture t;
    t.open(4);
    // Cleared before the first frame, so the controller already starts without a chosen level.
    LevelManager::Instance().currentLevel.reset();
    t.frame();
    TimeController::enemyCounter = 7;
    TimeController::animalCounter = 2;
    t.frame();
    EXPECT_EQ(t.text("Canvas/EnemyKilled"), "7");
    EXPECT_EQ(t.text("Canvas/AnimalKilled"), "2");
    EXPECT_NEAR(t.timer->timeToCompleteLevel, 500000 - 0.04f, 0.05f) << "the rest of the frame goes on";
    // 10 enemies is scene 4's threshold, so the completion rule must work without a chosen level
    // too; 3 s covers its 2.5 s wait.
    TimeController::enemyCounter = 10;
    t.run(3);
    EXPECT_TRUE(t.active("Canvas/Success"));
}

TEST_F(TimeControllerTest, TheBackKeyGoesHomeOnAndroidOnly) {
    for (Platform p : {Platform::Desktop, Platform::Android}) {
        SCOPED_TRACE(p == Platform::Android ? "android" : "desktop");
        TimedFixture t;
        Input::setPlatform(p);
        t.open(5);
        t.frame();
        // Press and release are queued in separate frames, so that the test can tell which of the
        // two leads home.
        Input::queueKey(Key::Escape, true);
        t.frame();
        EXPECT_EQ(t.activeIndex(), 5) << "on release, not on press";
        Input::queueKey(Key::Escape, false);
        t.frame();
        EXPECT_EQ(t.activeIndex(), p == Platform::Android ? 0 : 5);
        // The platform is static state that would carry over into later tests, so each pass ends
        // by putting it back.
        Input::setPlatform(Platform::Desktop);
    }
}

TEST_F(TimeControllerTest, APauseDuringTheOutcomesWaitHoldsItsDialogBackUntilItCloses) {
    struct Case {
        const char* what;
        double pauseAt; // seconds after the rule fired
    };
    // The second pause comes in the very frame the wait ends, before the sequence resumes.
    for (const Case& c : {Case{"a second in", 1.0}, Case{"in the frame the wait ends", 2.5}}) {
        SCOPED_TRACE(c.what);
        TimedFixture t;
        t.open(3);
        t.frame();
        TimeController::animalCounter = 5;
        t.frame();
        // Stops one frame early, so that the hooked frame is the one at pauseAt: 0.98 s and then a
        // frame to 1.0 s, or 2.48 s and then a frame to 2.5 s.
        t.run(c.pauseAt - 0.02);
        // The click is made from inside a frame's update, not between frames, so that in the
        // second case the pause and the end of the wait meet in one frame.
        t.camera->addComponent<FrameHook>()->onUpdate = [&] { t.click("Canvas/PauseButton"); };
        t.frame();
        // Longer than the whole wait: with the time scale at 0 the dialog must not come, however
        // long the pause lasts.
        t.run(5);
        EXPECT_TRUE(t.active("Canvas/Paused"));
        EXPECT_FALSE(t.active("Canvas/Success")) << "never over the pause dialog";
        t.click("Canvas/Paused/Resume");
        EXPECT_TRUE(t.boy->activeSelf());
        EXPECT_FALSE(t.active("Canvas/ShootButton")) << "the outcome took the fire button away";
        // For a pause at 1.0 s this runs 1.46 of the 1.5 s left, and the 0.06 s further down
        // crosses the end. For 2.5 s the argument is -0.04: nothing is left to wait, and the check
        // is that resuming alone does not open the dialog.
        t.run(2.5 - c.pauseAt - 0.04);
        EXPECT_FALSE(t.active("Canvas/Success"));
        t.run(0.06);
        EXPECT_TRUE(t.active("Canvas/Success"));
        EXPECT_FALSE(t.active("Canvas/Paused"));
        EXPECT_TRUE(t.active("Canvas/AllBG"));
        // The resume brought the boy back, so the outcome has to hide him a second time.
        EXPECT_FALSE(t.boy->activeSelf());
        EXPECT_EQ(Time::timeScale(), 0);

        // Once an outcome is open, neither pause nor resume reaches the frozen game behind it.
        t.click("Canvas/PauseButton");
        EXPECT_FALSE(t.active("Canvas/Paused"));
        // Both ways of resuming are tried, since either would set the time scale back to 1 if it
        // took effect.
        t.click("Canvas/Paused/Resume");
        t.touch("Main Camera/Button_resume");
        EXPECT_EQ(Time::timeScale(), 0);
        EXPECT_TRUE(t.active("Canvas/Success"));
        EXPECT_TRUE(t.active("Canvas/AllBG"));
        EXPECT_FALSE(t.boy->activeSelf());
    }
}

} // namespace zk
