/*
 * Checks the controller that runs a mission: how the level record and the chosen robot set up the
 * scene, what Play() switches on, what completes a level, and how a win, a loss, time-up, pausing
 * and leaving affect saved progress, the time scale and the adverts. A test takes a mission from
 * fresh(), fills in its level record and opens it. The tests of play then run a frame so that the
 * controller's start is done, and act through its methods or its static counters. Those statics
 * are shared between missions and reset by the start, so a count written earlier would be lost.
 */
#include "combat/PLayerFireController.h"
#include "combat/PlayerHealthSystem.h"
#include "frontend/AdFacade.h"
#include "mission/CustomContoller.h"
#include "mission/JoystickEvent.h"
#include "camera/SmoothFollow.h"
#include "opponents/spawners/EnemySpawner.h"
#include "opponents/spawners/PlayerSpawner.h"
#include "opponents/spawners/TankSpawner.h"
#include "platform/core/Time.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/kits/hud/MinimapController.h"
#include "platform/kits/hud/MinimapMarker.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "support/MissionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace zk {
using test::MissionFixture;

namespace {

// Parts of the panels are picked by their place among the children, so a changed order in the
// fixture's scene makes a test look at another part.
GameObject& childOf(const Ref<GameObject>& o, int i) { return o->transform().child(i)->gameObject(); }

int interstitialShows(const MissionFixture& m) { return m.ads->count("show", AdPlacement::Interstitial); }

} // namespace

class CustomContollerTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const LogLine& l : log.lines())
            if (l.level == LogLevel::Error) ADD_FAILURE() << "unexpected error: " << l.text;
    }
    // One mission at a time: each owns the preferences store while it lives.
    MissionFixture& fresh() {
        // make_unique would finish before the assignment freed the old mission, so without this
        // line two would live at once. Pointers into the old mission end here.
        mission.reset();
        mission = std::make_unique<MissionFixture>();
        return *mission;
    }
    LogCapture log;
    std::unique_ptr<MissionFixture> mission;
};

TEST_F(CustomContollerTest, StartResetsTheSharedStateAndRequestsAnInterstitial) {
    MissionFixture& m = fresh();
    // These statics outlast a mission, so they are given values other than the starting ones to
    // show that the start resets them.
    CustomContoller::isGamePaused = true;
    CustomContoller::isTimeOver = true;
    CustomContoller::enemyCounter = 9;
    CustomContoller::robotActivatorCount = 3;
    CustomContoller::isRiflePicked = true;
    CustomContoller::xxx = false;
    m.level.NumOfEnemies = 5;
    m.level.NumOfTanks = 2;
    m.open(3);
    m.frame();
    EXPECT_FALSE(CustomContoller::isGamePaused);
    EXPECT_FALSE(CustomContoller::isTimeOver);
    EXPECT_EQ(CustomContoller::enemyCounter, 0);
    EXPECT_EQ(CustomContoller::robotActivatorCount, 0);
    EXPECT_FALSE(CustomContoller::isRiflePicked);
    EXPECT_TRUE(CustomContoller::xxx);
    EXPECT_EQ(m.text(m.controller->totalEnemies), "/ 7");
    EXPECT_EQ(m.ads->count("load", AdPlacement::Interstitial), 1);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(CustomContollerTest, KillTargetStartsCompletionOnce) {
    struct Case {
        int enemies, tanks;
        std::vector<int> counts; // enemyCounter before each frame of play
        int completesAt;         // index into counts
    };
    // The target is enemies plus tanks, and a count beyond it also wins: 5 + 2 is reached at 7,
    // the third entry, while 3 is passed by a jump from 2 to 4. A target of 0 is met in the first
    // frame of play. The entries after 7 are there to show that completion does not start again.
    const Case cases[] = {
        {5, 2, {0, 6, 7, 8, 9}, 2},
        {0, 0, {0, 0}, 0},
        {3, 0, {2, 4}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemies * 10 + c.tanks);
        MissionFixture& f = fresh();
        f.level.NumOfEnemies = c.enemies;
        f.level.NumOfTanks = c.tanks;
        f.level.CoinsOnComplete = 100;
        f.level.completeDialogArivalTime = 0.1f;
        f.open(3);
        f.frame();
        f.controller->Play();
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            // The first frame of play (start has run): the counter is set by the gunners.
            if (i > 0 || c.counts[i] != 0) CustomContoller::enemyCounter = c.counts[i];
            f.frame();
            EXPECT_EQ(f.controller->completionStarted(), static_cast<int>(i) >= c.completesAt) << "frame " << i;
        }
        // 0.4 s, well past the 0.1 s before the result. Cash of 100 and not 200 or more shows that
        // the reward was paid once.
        f.frames(20);
        EXPECT_EQ(Prefs::getInt("myCash"), 100);
        EXPECT_EQ(interstitialShows(f), 0) << "the advert waits for the player to leave the result";
        EXPECT_TRUE(f.controller->advertWaiting());
    }
}

TEST_F(CustomContollerTest, LevelTwoOnlyAtExactlyFourRobots) {
    MissionFixture& m = fresh();
    m.open(2);
    m.frame();
    m.controller->Play();
    // The 5 shows that the rule is an equality and not a threshold: going past four robots does
    // not win.
    for (int count : {3, 5, 0}) {
        CustomContoller::robotActivatorCount = count;
        m.frame();
        EXPECT_FALSE(m.controller->completionStarted()) << count;
    }
    CustomContoller::robotActivatorCount = 4;
    m.frame();
    EXPECT_TRUE(m.controller->completionStarted());
}

TEST_F(CustomContollerTest, LevelOneWaitsForTheDestination) {
    MissionFixture& m = fresh();
    m.open(1);
    // Play() is not called here: on level 1 the destination flag completes the mission without it.
    m.frames(3);
    EXPECT_FALSE(m.controller->completionStarted());
    PLayerFireController::isDone = true;
    m.frame();
    EXPECT_TRUE(m.controller->completionStarted());
}

TEST_F(CustomContollerTest, CountdownShowsWholeSecondsAndTimesUpOnceBelowZero) {
    MissionFixture& m = fresh();
    m.level.NumOfEnemies = 1;
    m.level.Time = 10;
    m.level.isEnableTime = true;
    m.open(4);
    m.frame();
    GameObject& countdown = childOf(m.controller->healtbar, 2);
    EXPECT_FALSE(countdown.activeSelf());
    m.controller->Play();
    EXPECT_TRUE(countdown.activeSelf());
    m.frame();
    EXPECT_EQ(m.text(m.controller->timeText), "10");
    m.frame();
    EXPECT_EQ(m.text(m.controller->timeText), "9"); // 9.98 truncated

    int frames = 2;
    // The dialog is checked ahead of the step, so the check covers the time left as the last frame
    // had it. The limit of 1000 frames ends the loop if the clock stands still.
    while (m.controller->remainingTime() >= 0 && frames < 1000) {
        EXPECT_FALSE(m.controller->timeDialog->activeSelf()) << "time-up before the countdown ran out";
        m.frame();
        ++frames;
    }
    EXPECT_LT(m.controller->remainingTime(), 0);
    EXPECT_NEAR(frames, 501, 1); // 10 s at 0.02 s a frame, plus the first frame before play
    EXPECT_TRUE(m.controller->timeDialog->activeSelf()) << "time-up in the frame the countdown dropped below 0";
    EXPECT_TRUE(CustomContoller::isTimeOver);
    EXPECT_TRUE(CustomContoller::isGamePaused);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(m.controller->healtbar->activeSelf());
    EXPECT_FALSE(CustomContoller::xxx);
    EXPECT_EQ(interstitialShows(m), 0);
    EXPECT_TRUE(m.controller->advertWaiting());

    // Closed by hand while the remaining time is still below 0: a check that fired on every such
    // frame would open it again.
    m.controller->timeDialog->setActive(false);
    m.frames(5);
    EXPECT_FALSE(m.controller->timeDialog->activeSelf()) << "a second time-up";
    EXPECT_EQ(m.text(m.controller->timeText), "0"); // -0.0x truncates toward zero
}

TEST_F(CustomContollerTest, WithoutTimeTheCountdownNeverRuns) {
    MissionFixture& m = fresh();
    m.level.NumOfEnemies = 1;
    m.level.Time = 10;
    m.open(4);
    m.frame();
    m.controller->Play();
    // 12 s, more than the 10 s in the record, so a running clock would have brought time-up.
    m.frames(600);
    EXPECT_FALSE(childOf(m.controller->healtbar, 2).activeSelf());
    EXPECT_FLOAT_EQ(m.controller->remainingTime(), 10);
    EXPECT_FALSE(m.controller->timeDialog->activeSelf());
    // Resuming after a pause must not start it either.
    m.controller->PauseGame();
    m.controller->ResumeGame();
    m.frames(10);
    EXPECT_FLOAT_EQ(m.controller->remainingTime(), 10);
}

TEST_F(CustomContollerTest, WinsWriteCashUnlockAndFirstWin) {
    struct Case {
        int level;
        int storedOpen; // -1: absent
        int storedCash;
        int coins;
        int expectOpen;
        int expectCash;
    };
    // A win opens level + 1 and never lowers what is stored: level 7 turns 5 or 7 into 8 but
    // leaves 9, and with nothing stored level 3 gives 4. In the last case INT_MAX - 10 + 100 would
    // overflow, so the balance stops at INT_MAX.
    const Case cases[] = {
        {7, 9, 0, 250, 9, 250},
        {7, 5, 100, 250, 8, 350},
        {7, 7, 100, 250, 8, 350},
        {3, -1, 0, 50, 4, 50},
        {20, 21, INT_MAX - 10, 100, 21, INT_MAX}, // never wraps into a negative balance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 100 + c.storedOpen);
        MissionFixture& f = fresh();
        // The log belongs to the fixture and runs on through the cases; it is emptied so that the
        // wins counted below are this mission's own.
        log.clear();
        if (c.storedOpen >= 0) Prefs::setInt("LevelOpen", c.storedOpen);
        Prefs::setInt("myCash", c.storedCash);
        f.level.CoinsOnComplete = c.coins;
        f.level.completeDialogArivalTime = 0.5f;
        f.open(c.level, 1);
        f.frame();
        f.controller->Play();
        // 0.4 s is short of the 0.5 s delay; the ten frames that follow bring it to 0.6 s.
        f.frames(20);
        EXPECT_FALSE(f.controller->winDialog->activeSelf()) << "before completeDialogArivalTime";
        f.frames(10);
        EXPECT_TRUE(f.controller->winDialog->activeSelf());
        EXPECT_EQ(Prefs::getInt("LevelOpen"), c.expectOpen);
        EXPECT_EQ(Prefs::getInt("myCash"), c.expectCash);
        EXPECT_EQ(Prefs::getInt("1stlevelComplete"), 1);
        EXPECT_EQ(Time::timeScale(), 0);
        EXPECT_TRUE(CustomContoller::isGamePaused);
        EXPECT_FALSE(f.controller->controlls->activeSelf());
        EXPECT_FALSE(f.controller->healtbar->activeSelf());
        EXPECT_EQ(f.text(f.object("Canvas/WinDialog/Panel/Reward")), "+$" + std::to_string(c.coins) + " paid into your account");
        EXPECT_EQ(interstitialShows(f), 0);
        // The time scale is 0 by now, but a frame still updates the HUD.
        f.frame();
        EXPECT_EQ(f.text(f.controller->cashText), std::to_string(c.expectCash)) << "the HUD goes on showing the saved cash";

        // The end dialog's skip can be pressed again; the reward is paid once, and logged once
        // (a crash test counts the wins by that line).
        f.controller->LevelSuccess();
        EXPECT_EQ(Prefs::getInt("myCash"), c.expectCash);
        EXPECT_EQ(log.count(fmt::format("mission: level {} won, progress saved: myCash {}, LevelOpen {}", c.level,
                                        c.expectCash, c.expectOpen)),
                  1);
        // The looser text also catches a second win logged with other figures, which the full line
        // above would miss.
        EXPECT_EQ(log.count(" won, progress"), 1);
    }
}

TEST_F(CustomContollerTest, EndStoryDialogSlidesInAndWaitsForSkip) {
    MissionFixture& m = fresh();
    m.level.willEndWithDailog = true;
    m.level.CoinsOnComplete = 10;
    m.open(5, 1);
    m.frame();
    m.controller->Play();
    m.frames(100); // 2 s: the 1.5 s slide is over
    EXPECT_NEAR(m.controller->Dailog->transform().localPosition().x, 0, 1e-3);
    EXPECT_FALSE(m.controller->controlls->activeSelf());
    EXPECT_FALSE(m.controller->winDialog->activeSelf());
    // The mission is complete, but nothing is paid while the dialog waits; the reward comes with
    // LevelSuccess(), called directly here.
    EXPECT_EQ(Prefs::getInt("myCash"), 0);
    m.controller->LevelSuccess();
    EXPECT_EQ(Prefs::getInt("myCash"), 10);
}

TEST_F(CustomContollerTest, FailureShowsTheStatementAndFreezesAdvertOrNot) {
    MissionFixture& m = fresh();
    m.ads->ready = false; // the outcome does not wait for an advert
    m.open(6, 1);
    m.frame();
    m.controller->Play();
    m.frame();
    m.controller->LevelFailed(PlayerHealthSystem::kCrashed);
    EXPECT_EQ(m.text(childOf(m.controller->loseDialog, 0)), "CRASHED! Your flying car was wrecked.");
    EXPECT_TRUE(m.controller->loseDialog->activeSelf());
    EXPECT_TRUE(CustomContoller::isGamePaused);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(m.controller->controlls->activeSelf());
    EXPECT_FALSE(m.imageEnabled(*m.controller->miniMap));
    EXPECT_EQ(interstitialShows(m), 0);
    EXPECT_FALSE(log.contains("Interstitial is not ready yet")) << "no advert is asked for over the result";
    // Leaving the result is what asks for the advert. None is ready, so the attempt is logged and
    // given up: advertWaiting() is false afterwards and the request is not kept for later.
    m.controller->Replay();
    EXPECT_TRUE(log.contains("Interstitial is not ready yet"));
    EXPECT_FALSE(m.controller->advertWaiting());
}

// One star for the win, one for half the health kept, one for most of it (on a timed level,
// with a quarter of the clock left); the stars not earned are dimmed.
TEST_F(CustomContollerTest, StarsTellHowWellTheMissionWent) {
    struct Case {
        float life;
        float timeGiven; // 0: no countdown
        float timeLeft;
        int stars;
    };
    // The limits are 0.8 and 0.5 of full health, both inclusive. On a timed level the third star
    // also needs a quarter of the clock: health 0.9 with 30 of 100 s left gives 3, with 20 s only
    // 2. Plenty of time does not make up for poor health, as 0.3 with 90 s gives 1.
    const Case cases[] = {
        {1.0f, 0, 0, 3}, {0.8f, 0, 0, 3}, {0.79f, 0, 0, 2}, {0.5f, 0, 0, 2}, {0.49f, 0, 0, 1},
        {0.9f, 100, 30, 3}, {0.9f, 100, 20, 2}, {0.3f, 100, 90, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.life << " " << c.timeGiven << " " << c.timeLeft);
        MissionFixture& f = fresh();
        // One enemy that is never counted as killed keeps the mission open while the clock runs
        // down; a target of 0 would win in the first frame of play.
        f.level.NumOfEnemies = 1;
        f.level.CoinsOnComplete = 40;
        f.level.Time = c.timeGiven;
        f.level.isEnableTime = c.timeGiven > 0;
        f.open(5, 1);
        f.frame();
        f.controller->Play();
        // At 0.02 s a frame, 100 s given and 30 left means 3500 frames. The untimed cases come to
        // 0 frames.
        f.frames(static_cast<int>((c.timeGiven - c.timeLeft) / 0.02f));
        // Set after the frames, so that nothing in them can change the health that is rated.
        f.gameManager->getComponent<PlayerHealthSystem>()->Life = c.life;
        f.controller->LevelSuccess();
        EXPECT_EQ(f.controller->stars(), c.stars);
        for (int i = 0; i < 3; ++i) {
            const Color lit = f.object("Canvas/WinDialog/Panel/Stars/Star" + std::to_string(i)).getComponent<Image>()->color;
            const bool full = lit == Color{1, 1, 1, 1};
            EXPECT_EQ(full, i < c.stars) << "star " << i;
        }
        f.controller->NextLevel();
        EXPECT_EQ(interstitialShows(f), 1) << "the advert comes after the result";
    }
}

TEST_F(CustomContollerTest, PauseAndResumeAndTheCountdownGoesOn) {
    MissionFixture& m = fresh();
    m.level.NumOfEnemies = 1;
    m.level.Time = 30;
    m.level.isEnableTime = true;
    m.open(4);
    m.frame();
    m.controller->Play();
    m.frames(10);
    const float before = m.controller->remainingTime();

    m.controller->PauseGame();
    // Pausing leaves a tiny time scale, while a win, a loss or time-up sets 0. Ten frames at 1e-6
    // add up to far less than the comparison of the remaining time below can notice.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1e-6f);
    EXPECT_TRUE(CustomContoller::isGamePaused);
    EXPECT_TRUE(m.controller->pauseDialog->activeSelf());
    EXPECT_FALSE(m.controller->controlls->activeSelf());
    EXPECT_FALSE(m.controller->healtbar->activeSelf());
    m.frames(10);
    EXPECT_FLOAT_EQ(m.controller->remainingTime(), before);

    m.controller->ResumeGame();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(CustomContoller::isGamePaused);
    EXPECT_FALSE(m.controller->pauseDialog->activeSelf());
    EXPECT_TRUE(m.controller->controlls->activeSelf());
    EXPECT_TRUE(m.imageEnabled(*m.controller->miniMap));
    m.frames(10);
    EXPECT_NEAR(m.controller->remainingTime(), before - 0.2f, 1e-4) << "the countdown goes on after the pause";

    // The information panel stops it and its close button lets it go on, the same way.
    m.controller->DisableVehControls(false);
    // These ten frames must count for nothing: the clock stays 0.2 s below its value before the
    // pause, and only the ten frames after the controls return bring that to 0.4 s.
    m.frames(10);
    EXPECT_NEAR(m.controller->remainingTime(), before - 0.2f, 1e-4);
    m.controller->DisableVehControls(true);
    m.frames(10);
    EXPECT_NEAR(m.controller->remainingTime(), before - 0.4f, 1e-4);
}

TEST_F(CustomContollerTest, ResumeBeforePlayDoesNotStartTheCountdown) {
    MissionFixture& m = fresh();
    m.level.Time = 30;
    m.level.isEnableTime = true;
    m.level.NumOfEnemies = 1;
    m.open(4);
    m.frame();
    m.controller->PauseGame();
    // The clock has not been started yet, so resuming must bring back the stopped state and not
    // simply switch the countdown on.
    m.controller->ResumeGame();
    m.frames(10);
    EXPECT_FALSE(m.controller->countdownRunning());
    EXPECT_FLOAT_EQ(m.controller->remainingTime(), 30);
}

TEST_F(CustomContollerTest, PlayShowsTheMissionAndEnablesTheSpawners) {
    struct Case {
        int level, enemies, tanks;
        bool helpers;
    };
    // Level 5 has enemies only, level 6 only tanks and helpers, level 2 none of them, so a spawner
    // switched on by the wrong field shows up.
    for (const Case& c : {Case{5, 4, 0, false}, Case{6, 0, 2, true}, Case{2, 0, 0, false}}) {
        SCOPED_TRACE(c.level);
        MissionFixture& f = fresh();
        f.level.NumOfEnemies = c.enemies;
        f.level.NumOfTanks = c.tanks;
        f.level.isPlayerHelper = c.helpers;
        f.open(c.level, 3);
        f.frame();
        // Opened but not yet played: the robot and the enemy spawner wait for Play().
        EXPECT_FALSE(f.enemySpawner->enabled());
        EXPECT_FALSE(f.controller->player->activeSelf());
        f.controller->Play();
        EXPECT_TRUE(f.controller->player->activeSelf());
        EXPECT_FALSE(f.controller->missionDailog->activeSelf());
        EXPECT_TRUE(f.controller->healtbar->activeSelf());
        EXPECT_TRUE(f.controller->controlls->activeSelf());
        EXPECT_EQ(f.enemySpawner->enabled(), c.enemies > 0);
        // This second child of the bar follows the enemies alone: on level 6, with 2 tanks and no
        // enemies, it stays hidden.
        EXPECT_EQ(childOf(f.controller->healtbar, 1).activeSelf(), c.enemies > 0);
        EXPECT_EQ(f.tankSpawner->enabled(), c.tanks > 0);
        EXPECT_EQ(f.playerSpawner->enabled(), c.helpers);
        EXPECT_TRUE(f.imageEnabled(*f.controller->miniMap));
        EXPECT_TRUE(f.imageEnabled(childOf(childOf(f.controller->miniMap, 0), 1)));
        // The standard framing on the robot's camera anchor.
        EXPECT_EQ(f.follow->target.get(), f.controller->player->transform().child(2));
        EXPECT_FLOAT_EQ(f.follow->distance, 8.72f);
        if (c.level == 2) {
            for (const auto& o : f.controller->level2StartVideo) EXPECT_TRUE(o->getComponent<MinimapMarker>()->markerActive);
        }
    }
}

TEST_F(CustomContollerTest, LevelOnePlayUsesTheCloseFramingAndMarksTheCar) {
    MissionFixture& m = fresh();
    m.open(1);
    m.frame();
    m.controller->Play();
    EXPECT_EQ(m.follow->target.get(), m.level1Player->transform().child(2));
    // Less than half the 8.72 that Play() sets on levels 2, 5 and 6.
    EXPECT_FLOAT_EQ(m.follow->distance, 3.92f);
    EXPECT_FLOAT_EQ(m.follow->height, 1.41f);
    // The parked car's pick-up zone is the object tagged "car".
    EXPECT_TRUE(m.world.findWithTag("car")->getComponent<MinimapMarker>()->markerActive);
}

TEST_F(CustomContollerTest, ReplayReloadsTheMissionWithTheSameRecord) {
    MissionFixture& m = fresh();
    m.level.NumOfEnemies = 3;
    m.level.Time = 42;
    m.open(5, 2);
    // Kept as an address: the replay has to use this very record and not an equal copy.
    const LevelManager* record = &LevelManager::current();
    m.frame();
    m.controller->Play();
    CustomContoller::enemyCounter = 2;
    m.controller->LevelFailed("");
    m.controller->Replay();
    EXPECT_FALSE(CustomContoller::isGamePaused);
    EXPECT_TRUE(m.controller->loading->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0) << "the scene that loads sets the time scale";

    // The reference turns false once the old controller is destroyed, which shows that the scene
    // was replaced. The loading has to go on from frame to frame although the time scale is 0.
    const Ref<CustomContoller> old(m.controller);
    for (int i = 0; i < 50 && old; ++i) m.frame();
    ASSERT_FALSE(old) << "the mission scene was not reloaded";
    // The fixture's pointers still lead to the old scene's objects; bind() looks them up again
    // before they are used.
    m.bind();
    EXPECT_EQ(&LevelManager::current(), record);
    EXPECT_EQ(LevelManager::current().levelNumber, 5);
    EXPECT_FLOAT_EQ(m.controller->remainingTime(), 42);
    EXPECT_EQ(m.controller->player.get(), m.robots[1]);
    EXPECT_EQ(Time::timeScale(), 1);
    // The new controller's start needs a frame to run; after it the count of 2 from the lost
    // mission must be gone.
    m.frame();
    EXPECT_EQ(CustomContoller::enemyCounter, 0);
    EXPECT_EQ(m.text(m.controller->totalEnemies), "/ 3");
}

TEST_F(CustomContollerTest, NextGoesToLevelSelectAndHomeToTheMenu) {
    // Both ways out run through a pointer to the member function, after TimeOver() has paused the
    // game, so that there is a pause for them to clear.
    for (auto [op, scene] : {std::pair{&CustomContoller::NextLevel, "LevelSelect"}, std::pair{&CustomContoller::Home, "MainMenu"}}) {
        MissionFixture& m = fresh();
        m.open(3);
        m.frame();
        m.controller->TimeOver();
        (m.controller->*op)();
        EXPECT_FALSE(CustomContoller::isGamePaused);
        m.frame();
        EXPECT_EQ(m.scenes.activeSceneName(), scene);
    }
}

// --- the set-up for the level and the robot -------------------------------------------------

TEST_F(CustomContollerTest, LevelNineWithRobotFour) {
    MissionFixture& m = fresh();
    m.open(9, 4);
    CustomContoller& c = *m.controller;
    // Robots are numbered from 1 and the arrays from 0: robot 4 is robots[3] with panels[3], while
    // its picture is face4.
    EXPECT_EQ(c.player.get(), m.robots[3]);
    EXPECT_EQ(c.controlls.get(), m.panels[3]);
    EXPECT_EQ(m.sprite(*c.healtbar), "face4");
    EXPECT_EQ(m.joystick->person.get(), m.robots[3]);
    EXPECT_EQ(m.enemySpawner->Player.get(), m.robots[3]);
    const Transform& start = m.startPoses[6]->transform();
    EXPECT_NEAR(glm::distance(c.player->transform().position(), start.position()), 0, 1e-4);
    // A quaternion and its negative stand for the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(c.player->transform().rotation(), start.rotation())), 1, 1e-5);
    for (int g = 0; g < 28; ++g) EXPECT_EQ(m.spawnGroups[g]->activeSelf(), g == 10 || g == 11) << g;
    EXPECT_EQ(c.selectedGun().get(), c.redGun.get());
    EXPECT_EQ(c.fireCameraPosition(), c.redRobotCameraPosFire);
    EXPECT_EQ(c.fireCameraRotation(), c.redRobotCameraRotFire);
    EXPECT_NEAR(c.normalCameraPosition().y, 1.8f, 1e-5);
    EXPECT_NEAR(c.normalCameraRotation().x, 13, 1e-3);
    EXPECT_EQ(c.miniMap->getComponent<MinimapController>()->target.get(), &m.robots[3]->transform());
    EXPECT_EQ(RenderSettings::skybox().name, "city-sky");
    // The spawners gathered their points after the set-up switched the groups on, although the
    // game manager comes first in the scene.
    EXPECT_EQ(m.enemySpawner->spawnPointCount(), 4);
}

// Robot 5 is chosen, yet level 1 keeps its own player, with panels[6] and face7 in place of the
// robot's.
TEST_F(CustomContollerTest, LevelOneKeepsItsPlayerAndUsesTheSeventhPanel) {
    MissionFixture& m = fresh();
    m.open(1, 5);
    CustomContoller& c = *m.controller;
    EXPECT_EQ(c.player.get(), m.level1Player);
    EXPECT_TRUE(m.level1Player->activeSelf());
    EXPECT_EQ(c.controlls.get(), m.panels[6]);
    EXPECT_EQ(m.sprite(*c.healtbar), "face7");
    EXPECT_FALSE(childOf(c.healtbar, 0).activeSelf());
    EXPECT_FALSE(childOf(c.healtbar, 5).activeSelf());
    EXPECT_TRUE(childOf(c.winDialog, 0).activeSelf());
    EXPECT_EQ(m.joystick->person.get(), m.level1Player);
    EXPECT_TRUE(c.Cars[0]->activeSelf());
    EXPECT_FALSE(childOf(c.Cars[0], 5).getComponent<LineRenderer>()->enabled());
    EXPECT_EQ(c.selectedGun().get(), c.grayGun.get()); // the gun still follows the robot index
}

// Robot 6 is chosen, but the player, the panel, the face and the spawner's target are those of
// robot 1.
TEST_F(CustomContollerTest, LevelTwoAlwaysUsesTheFirstRobot) {
    MissionFixture& m = fresh();
    m.open(2, 6);
    CustomContoller& c = *m.controller;
    EXPECT_EQ(c.player.get(), m.robots[0]);
    EXPECT_EQ(c.controlls.get(), m.panels[0]);
    EXPECT_EQ(m.sprite(*c.healtbar), "face1");
    EXPECT_FALSE(childOf(c.controlls, 0).activeSelf());
    EXPECT_FALSE(childOf(c.controlls, 5).activeSelf());
    EXPECT_EQ(m.enemySpawner->Player.get(), m.robots[0]);
    for (const auto& o : c.level2StartVideo) EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(c.Cars[0]->activeSelf());
    EXPECT_FALSE(childOf(c.Cars[0], 5).getComponent<LineRenderer>()->enabled());
}

TEST_F(CustomContollerTest, GroupsStartPosesAndGunsByLevelAndRobot) {
    struct Case {
        int level, robot;
        std::vector<int> groups;
        int start;
        const char* gun; // nullptr: none
    };
    // Groups and start pose follow the level and the gun follows the robot: levels 13 and 15 share
    // groups 18 and 19 and pose 0, but robot 3 has the yellow gun and robot 5 the gray one. Robots
    // 1 and 2 have none.
    const Case cases[] = {
        {3, 1, {0}, 0, nullptr}, {7, 2, {0, 7}, 4, nullptr}, {13, 3, {18, 19}, 0, "YellowGun"},
        {15, 5, {18, 19}, 0, "GrayGun"}, {19, 6, {22, 25}, 1, "WhiteGun"}, {20, 3, {23, 27}, 3, "YellowGun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        MissionFixture& f = fresh();
        f.open(c.level, c.robot);
        for (int g = 0; g < 28; ++g)
            EXPECT_EQ(f.spawnGroups[g]->activeSelf(), std::find(c.groups.begin(), c.groups.end(), g) != c.groups.end());
        EXPECT_EQ(f.controller->player.get(), f.robots[c.robot - 1]);
        EXPECT_NEAR(glm::distance(f.controller->player->transform().position(),
                                  f.startPoses[c.start]->transform().position()),
                    0, 1e-4);
        GameObject* gun = f.controller->selectedGun().get();
        if (c.gun) {
            ASSERT_NE(gun, nullptr);
            EXPECT_EQ(gun->name(), c.gun);
        } else {
            EXPECT_EQ(gun, nullptr);
            EXPECT_EQ(f.controller->fireCameraPosition(), Vec3(0, 0, 0));
        }
    }
}

// Level 21 has no set-up of its own, so the player and the groups stay as the scene has them. The
// gun does not depend on the level and is still the red one of robot 4.
TEST_F(CustomContollerTest, LevelOutsideTheTableKeepsTheDesignerScene) {
    MissionFixture& m = fresh();
    m.open(21, 4);
    EXPECT_EQ(m.controller->player.get(), m.level1Player);
    for (GameObject* g : m.spawnGroups) EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(m.controller->selectedGun().get(), m.controller->redGun.get());
    EXPECT_EQ(Time::timeScale(), 1);
}

} // namespace zk
