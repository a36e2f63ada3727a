/*
 * Runs the mission briefing frame by frame and checks when its steps happen: the start delay, the
 * panel's growth, the typing, the story dialogs and the cutscenes before and after play. A test
 * calls fresh() for a new mission, fills in its level record, then calls open(), which opens the
 * level and looks up the parts. From there until() and runTo() step frames, and the game times are
 * compared with the expected ones. Sound goes to a recording backend, so the typed characters can
 * be counted as clicks. The last test runs the typewriter in a bare world without the fixture.
 */
#include "camera/SmoothFollow.h"
#include "combat/PLayerFireController.h"
#include "mission/CustomContoller.h"
#include "mission/LevelStart.h"
#include "mission/Missions.h"
#include "opponents/gunners/VideoShooting.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "support/MissionFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zk {
using test::MissionFixture;

namespace {

// A state to start in and the "Idle" that the cutscene settles its actors into.
constexpr const char* kActor = R"({
  "defaultState": "shoot",
  "states": [ { "name": "shoot", "length": 1 }, { "name": "Idle", "length": 1 } ]
})";

} // namespace

class BriefingTest : public ::testing::Test {
protected:
    void SetUp() override { AnimationSystem::addController("briefing-actor", AnimatorController::parse(kActor, "briefing-actor")); }
    // The audio system belongs to the fixture and is only lent to the world, so it is taken out
    // while that world still exists. An error logged during the test then fails it, even when the
    // expectations held.
    void TearDown() override {
        if (m) m->world.removeSystem(&audio);
        for (const LogLine& l : log.lines())
            if (l.level == LogLevel::Error) ADD_FAILURE() << "unexpected error: " << l.text;
    }
    MissionFixture& fresh() {
        if (m) m->world.removeSystem(&audio);
        m.reset();
        m = std::make_unique<MissionFixture>();
        m->world.addSystem(&audio);
        // Something left to do, so that the mission is not won while the briefing runs.
        m->level.NumOfEnemies = 1;
        return *m;
    }
    void open(int level, int robot = 1) {
        m->open(level, robot);
        intro = m->object("Intro").getComponent<LevelStart>();
        typewriter = m->object("Canvas/MissionDialog/Typewriter").getComponent<Missions>();
        label = &m->object("Canvas/MissionDialog/Label");
    }
    // Steps frames until `done` holds and returns the game time then; -1 after 20 s of frames
    // (the game may be frozen, so not 20 s of game time).
    double until(const std::function<bool()>& done) {
        // The condition is tested before the first step, so one that already holds returns the
        // present time. The -1 of a wait that ran out misses the EXPECT_NEAR of a caller that
        // compares times.
        for (int frame = 0; frame < 1000; ++frame) {
            if (done()) return Time::time();
            m->frame();
        }
        return -1;
    }
    // The 1e-6 keeps rounding in the summed frame times from costing one frame too many. With the
    // game frozen the time never arrives and the loop ends after 1000 frames.
    void runTo(double t) {
        for (int frame = 0; frame < 1000 && Time::time() < t - 1e-6; ++frame) m->frame();
    }
    float panelScale() const { return intro->Md->transform().localScale().x; }
    // The scale has to be exactly 1 and the tween over, so a value that merely passes through 1
    // does not count.
    bool panelFull() const { return panelScale() == 1 && !Tween::isTweening(*intro->Md); }
    std::string typed() const { return m->text(*label); }
    int clicks() { return audio.recording()->count("click"); }

    AudioSystem audio{AudioSystem::Backend::Recording};
    LogCapture log;
    std::unique_ptr<MissionFixture> m;
    LevelStart* intro = nullptr;
    Missions* typewriter = nullptr;
    GameObject* label = nullptr;
};

// The delay is 3 s and the growth 1 s, so the panel is full at 4; the first letter comes one 0.1 s
// tick later, at 4.1. Twelve letters have eleven gaps between them, hence 1.1 s from first to
// last, and one further tick finds nothing left and raises the flag.
TEST_F(BriefingTest, PanelGrowsAfterTheStartDelayAndTheMissionIsTypedAClickACharacter) {
    fresh();
    m->level.levelStartTime = 3;
    m->level.MissionStatement = "Stop the van"; // 12 characters
    open(5);
    EXPECT_TRUE(intro->btn_skip->activeSelf());

    const double growing = until([&] { return panelScale() > 0; });
    EXPECT_NEAR(growing, 3, 0.05);
    EXPECT_FALSE(intro->btn_skip->activeSelf());
    const double full = until([&] { return panelFull(); });
    EXPECT_NEAR(full, 4, 0.03);
    EXPECT_EQ(typed(), "");

    const double first = until([&] { return !typed().empty(); });
    EXPECT_NEAR(first, 4.1, 0.07);
    EXPECT_EQ(typed(), "S");
    EXPECT_TRUE(label->activeSelf());
    EXPECT_EQ(clicks(), 1);
    const double last = until([&] { return typed().size() == 12; });
    EXPECT_NEAR(last - first, 1.1, 0.03);
    EXPECT_EQ(typed(), "Stop the van");
    EXPECT_EQ(clicks(), 12);
    EXPECT_FALSE(typewriter->isMissionTyping);
    const double complete = until([&] { return typewriter->isMissionTyping; });
    EXPECT_NEAR(complete - last, 0.1, 0.03);
    EXPECT_EQ(clicks(), 13) << "one more click on the tick that finds the text complete";
    runTo(complete + 2);
    EXPECT_EQ(clicks(), 13);
    EXPECT_EQ(typed(), "Stop the van");
}

TEST_F(BriefingTest, TypewriterCountsCharactersNotBytesAndGoesOnFromWhereItStopped) {
    fresh();
    m->level.MissionStatement = "Café"; // 4 characters, 5 bytes
    open(5);
    until([&] { return typewriter->isMissionTyping; });
    EXPECT_EQ(typed(), "Café");
    // The index counts characters: é takes two bytes, yet l ends at 4 and the clicks at 4 + 1.
    EXPECT_EQ(typewriter->l, 4);
    EXPECT_EQ(clicks(), 5);

    // A new text picks up at the shared index and is appended to what the label holds.
    typewriter->StartMissionMessage(0.1f, "abcdefg");
    // This wait relies on the call having lowered the flag again, as until() tests it before
    // stepping a frame. With l at 4 the first four letters of the new text are passed over, "efg"
    // follows "Café", and l ends at 7.
    until([&] { return typewriter->isMissionTyping; });
    EXPECT_EQ(typed(), "Caféefg");
    EXPECT_EQ(typewriter->l, 7);
}

TEST_F(BriefingTest, SkipDuringTheDelayShowsThePanelAtOnceAndTheDelayedStepGivesWay) {
    fresh();
    m->level.levelStartTime = 3;
    m->level.MissionStatement = "Stop the van";
    open(5);
    runTo(1);
    intro->skip();
    EXPECT_FALSE(intro->btn_skip->activeSelf());
    EXPECT_TRUE(LevelStart::isSkipped);
    const double full = until([&] { return panelFull(); });
    // Skipping at 1 gives a growth of 0.5 s, half of what the delayed step takes.
    EXPECT_NEAR(full, 1.5, 0.03);

    // Past the moment the delayed step falls due. Typing that began at about 1.5 has had time for
    // its twelve letters, the last near 2.7; typing that began at 3 would show hardly any.
    runTo(3.1);
    EXPECT_FALSE(Tween::isTweening(*intro->Md)) << "the delayed step must not grow the panel again";
    EXPECT_EQ(panelScale(), 1);
    const int typedBy3 = static_cast<int>(typed().size());
    EXPECT_GE(typedBy3, 12) << "typing began once, at the skip";
}

TEST_F(BriefingTest, StoryDialogSlidesInAndItsSkipSlidesItOutThenGrowsThePanel) {
    fresh();
    m->level.levelStartTime = 0.5f;
    m->level.willStartWithDailog = true;
    m->level.MissionStatement = "Go";
    open(6);
    GameObject& dialog = *intro->Dailog;
    const double in = until([&] { return dialog.transform().localPosition().x == 0; });
    // 0.5 s of delay plus a slide of 1.5 s.
    EXPECT_NEAR(in, 2.0, 0.03);
    EXPECT_EQ(panelScale(), 0) << "the story dialog comes instead of the panel";
    runTo(3);

    // The times below count from this press at 3: the slide out ends after 1.5 s, the panel starts
    // to grow 0.3 s later and is full after another 0.5 s, at 2.3.
    intro->skip2();
    EXPECT_FALSE(intro->btn_skip->activeSelf());
    const double out = until([&] { return dialog.transform().localPosition().x == -810; });
    EXPECT_NEAR(out - 3, 1.5, 0.03);
    const double growing = until([&] { return panelScale() != 0; });
    EXPECT_NEAR(growing - 3, 1.8, 0.03);
    const double full = until([&] { return panelFull(); });
    EXPECT_NEAR(full - 3, 2.3, 0.03);
    until([&] { return typewriter->isMissionTyping; });
    EXPECT_EQ(typed(), "Go");
}

TEST_F(BriefingTest, OpeningCutsceneOnLevelTwoOnly) {
    // The flag is set for both levels, so level 5 shows that the flag alone does not start the
    // cutscene.
    for (int level : {2, 5}) {
        SCOPED_TRACE(level);
        fresh();
        m->level.willStartWithVideo = true;
        open(level);
        m->frames(2);
        for (const Ref<GameObject>& o : intro->level2Video) EXPECT_EQ(o->activeSelf(), level == 2);
    }
}

// The panel stops the countdown but not game time: its growth over 0.5 s is measured with
// Time::time() while remainingTime() stands still. Once Cross() has been called the clock must run
// again, so part of the 0.2 s of shrinking already shows in the remaining time.
TEST_F(BriefingTest, InformationPanelHidesTheControlsAndItsCloseLetsTheCountdownGoOn) {
    fresh();
    m->level.NumOfEnemies = 1;
    m->level.Time = 60;
    m->level.isEnableTime = true;
    open(4);
    m->frame();
    CustomContoller& c = *m->controller;
    c.Play();
    m->frames(10);
    GameObject& panel = *c.infoDailog;

    c.Info();
    EXPECT_FALSE(c.controlls->activeSelf());
    EXPECT_FALSE(c.healtbar->activeSelf());
    EXPECT_FALSE(m->imageEnabled(*c.miniMap));
    const float stopped = c.remainingTime();
    const double opened = Time::time();
    const double big = until([&] { return panel.transform().localScale().x == 1 && !Tween::isTweening(panel); });
    EXPECT_NEAR(big - opened, 0.5, 0.03);
    EXPECT_FLOAT_EQ(c.remainingTime(), stopped);

    c.Cross();
    EXPECT_TRUE(c.controlls->activeSelf());
    EXPECT_TRUE(c.healtbar->activeSelf());
    EXPECT_TRUE(m->imageEnabled(*c.miniMap));
    const double closed = Time::time();
    const double gone = until([&] { return panel.transform().localScale().x == 0 && !Tween::isTweening(panel); });
    EXPECT_NEAR(gone - closed, 0.2, 0.03);
    EXPECT_LT(c.remainingTime(), stopped) << "the countdown goes on after the panel closes";
}

TEST_F(BriefingTest, EndStoryDialogSkipSlidesItOutThenWins) {
    fresh();
    m->level.willEndWithDailog = true;
    m->level.CoinsOnComplete = 40;
    open(5);
    m->frame();
    CustomContoller& c = *m->controller;
    c.Play();
    // Meets the target of one enemy. It is set after the first frame because the controller's
    // start puts the counter back to 0.
    CustomContoller::enemyCounter = 1;
    until([&] { return c.Dailog->transform().localPosition().x == 0 && !Tween::isTweening(*c.Dailog); });
    c.Skip();
    const double pressed = Time::time();
    const double out = until([&] { return c.Dailog->transform().localPosition().x == -810; });
    EXPECT_NEAR(out - pressed, 1.5, 0.03);
    EXPECT_FALSE(c.winDialog->activeSelf());
    const double won = until([&] { return c.winDialog->activeSelf(); });
    EXPECT_NEAR(won - out, 0.02, 0.03);
    EXPECT_EQ(Prefs::getInt("myCash"), 40);
}

TEST_F(BriefingTest, EndCutsceneOnLevelFiveDoesNothingButTheWaitStays) {
    fresh();
    m->level.willEndWithVideo = true;
    m->level.endVideoTime = 2;
    open(5, 2);
    m->frame();
    CustomContoller& c = *m->controller;
    c.Play();
    CustomContoller::enemyCounter = 1;
    const Vec3 at = c.player->transform().position();
    const double started = until([&] { return c.completionStarted(); });
    const double won = until([&] { return c.winDialog->activeSelf(); });
    // A frame, the 0.3 s before the cutscene, then endVideoTime.
    EXPECT_NEAR(won - started, 2.32, 0.05);
    for (const Ref<GameObject>& o : c.level1Video) EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(c.player->transform().position(), at);
}

TEST_F(BriefingTest, LevelOneEndCutsceneRunsSevenAndAHalfSeconds) {
    fresh();
    m->level.willEndWithVideo = true;
    m->level.endVideoTime = 10;
    open(1);
    m->frame();
    CustomContoller& c = *m->controller;
    for (int i : {1, 2, 3}) c.level1Video[i]->getComponent<Animator>()->controller = "briefing-actor";
    // A place and heading of its own for this object, so the player's jump to it can be told from
    // staying put.
    c.level1Video[4]->transform().setPositionAndRotation({5, 0, 50}, quatFromEuler({0, 180, 0}));
    m->follow->target1 = &c.level1Video[4]->transform();
    c.Play();
    c.btnCarPick();
    m->frame();
    // Reaching the destination is what completes level 1. The player has picked up the car by
    // then, so the cutscene also has to bring the player and the main camera back.
    PLayerFireController::isDone = true;

    const double start = until([&] { return !c.Cars[0]->activeSelf(); });
    EXPECT_NEAR(glm::distance(c.player->transform().position(), Vec3(5, 0, 50)), 0, 1e-4f);
    EXPECT_TRUE(c.player->activeSelf());
    EXPECT_TRUE(m->camera->getComponent<Camera>()->enabled());
    EXPECT_FALSE(c.carCamera->activeSelf());
    EXPECT_TRUE(c.level1Video[0]->activeSelf());
    EXPECT_FALSE(c.level1Video[1]->activeSelf());
    VideoShooting& left = *c.level1Video[2]->getComponent<VideoShooting>();
    VideoShooting& right = *c.level1Video[3]->getComponent<VideoShooting>();
    EXPECT_TRUE(left.enabled());
    EXPECT_TRUE(right.enabled());
    m->frame();
    EXPECT_EQ(m->follow->target.get(), &c.level1Video[4]->transform()) << "the follow camera swings to its first preset";

    const auto state = [&](int i) { return c.level1Video[i]->getComponent<Animator>()->currentState().name; };
    // The waits count from start and run on from one another, so they must stay in time order: 2,
    // 4.5, 6.5 and 7.5 s, then 10 s for the win.
    EXPECT_NEAR(until([&] { return c.level1Video[1]->activeSelf(); }) - start, 2, 0.03);
    EXPECT_FALSE(c.level1Video[0]->activeSelf());
    EXPECT_NEAR(until([&] { return !left.enabled(); }) - start, 4.5, 0.03);
    EXPECT_EQ(state(2), "Idle");
    EXPECT_TRUE(right.enabled());
    EXPECT_NEAR(until([&] { return !right.enabled(); }) - start, 6.5, 0.03);
    EXPECT_EQ(state(3), "Idle");
    EXPECT_NEAR(until([&] { return state(1) == "Idle"; }) - start, 7.5, 0.03);
    EXPECT_FALSE(c.winDialog->activeSelf()) << "the win waits endVideoTime, not the cutscene";
    EXPECT_NEAR(until([&] { return c.winDialog->activeSelf(); }) - start, 10, 0.05);
}

} // namespace zk

namespace zk {
namespace {

// The timed missions have no level record: their typewriter types the scene's own statement.
TEST(MissionsTest, TypesTheScenesOwnStatementWithNoLevelRecord) {
    // Both are shared by the tests of one program; a level record left by an earlier test could
    // otherwise supply the text.
    Time::reset();
    LevelManager::Instance().currentLevel.reset();
    World world;
    GameObject& label = world.createObject("Label");
    label.addComponent<Text>();
    GameObject& panel = world.createObject("Typewriter");
    auto* source = panel.addComponent<AudioSource>();
    world.beginConstruction();
    auto* typewriter = panel.addComponent<Missions>();
    typewriter->missionText = &label;
    typewriter->audioSource = source;
    typewriter->sceneStatement = "Hunt!";
    world.endConstruction();
    // Steps of 0.05 s, up to 5 s; a typewriter that never finishes leaves the label incomplete and
    // fails below.
    for (int i = 0; i < 100 && !typewriter->isMissionTyping; ++i) world.step(0.05);
    EXPECT_EQ(label.getComponent<Text>()->text, "Hunt!");
}

} // namespace
} // namespace zk
