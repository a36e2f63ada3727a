// Won levels and their best results: written with the win's reward, read by the level select,
// shown on its buttons.
#include "mission/LevelResults.h"
#include "frontend/LevelBadge.h"
#include "game/GameSession.h"
#include "mission/CustomContoller.h"
#include "platform/app/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"
#include "support/MissionFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace zk {
namespace {

using Kind = LevelResults::Kind;

// The rows share one store and one level, so each expected best depends on the rows before it: 25
// after 40 leaves 40, 65 then replaces it, and -3 changes nothing. Reordering the rows means
// working out the bests again.
TEST(LevelResults, ABetterResultReplacesTheBestAWorseOneDoesNot) {
    Prefs::openInMemory();
    struct Case {
        int result;
        int best;
    };
    // In turn on one level: the first win, a worse one, a better one, a negative one.
    for (const Case c : {Case{40, 40}, Case{25, 40}, Case{65, 65}, Case{-3, 65}}) {
        Prefs::setInts(LevelResults::win(LevelResults::kRobot, 4, c.result));
        const LevelResults::Result r = LevelResults::of(LevelResults::kRobot, 4);
        EXPECT_TRUE(r.won);
        EXPECT_EQ(r.best, c.best) << c.result;
    }
    // The stored keys are spelled out by hand, family then level number, so a change to their
    // format fails here even if writing and reading still agree with each other.
    EXPECT_EQ(Prefs::getInt("LevelWon.robot.4"), 1);
    EXPECT_EQ(Prefs::getInt("LevelBest.robot.4"), 65);
    EXPECT_FALSE(LevelResults::of(LevelResults::kRobot, 5).won);
    EXPECT_FALSE(LevelResults::of("story", 4).won) << "each family has its own";
    // The time is split into minutes and two-digit seconds: 65 is 1 minute and 5 seconds, hence
    // 1:05.
    EXPECT_EQ(LevelResults::text({true, 65}, Kind::TimeLeft), "WON  1:05 LEFT");
    EXPECT_EQ(LevelResults::text({true, 12}, Kind::Kills), "WON  12 KILLS");
    EXPECT_EQ(LevelResults::text({true, 1}, Kind::Kills), "WON  1 KILL");
    // A win with zero kills drops the count, while a level not won gives no text even with a best
    // of 12.
    EXPECT_EQ(LevelResults::text({true, 0}, Kind::Kills), "WON");
    EXPECT_EQ(LevelResults::text({false, 12}, Kind::Kills), "");
    Prefs::close();
}

TEST(LevelResults, AWinKeepsTheTimeLeftOrTheKillsWithItsReward) {
    for (const bool timed : {true, false}) {
        SCOPED_TRACE(timed ? "against the clock" : "no clock");
        test::MissionFixture m;
        m.level.isEnableTime = timed;
        m.level.Time = 90;
        // Short enough for the win dialog to be up within the 20 frames run after the win.
        m.level.completeDialogArivalTime = 0.1f;
        m.open(5, 1);
        m.frame();
        m.controller->Play();
        m.frames(3);
        CustomContoller::enemyCounter = 0;
        // Read before the winning frames run; the 1.5 tolerance below covers the clock running on
        // a little and the stored value being whole seconds.
        const float left = m.controller->remainingTime();
        m.frames(20);
        ASSERT_TRUE(m.controller->winDialog->activeSelf());
        EXPECT_EQ(Prefs::getInt("LevelWon.robot.5"), 1);
        if (timed) EXPECT_NEAR(Prefs::getInt("LevelBest.robot.5"), left, 1.5);
        else EXPECT_EQ(Prefs::getInt("LevelBest.robot.5"), 0) << "no kills: the level had no enemies";
    }
}

TEST(LevelResults, TheLevelSelectShowsWonLevelsAndTheirBestAndTheirButtonsStillPress) {
    GameSession game;
    Engine& engine = game.engine();
    Prefs::setInt("LevelOpen", 6);
    Prefs::setInts(LevelResults::win(LevelResults::kRobot, 3, 17));  // level 3: no clock, kills
    Prefs::setInts(LevelResults::win(LevelResults::kRobot, 5, 125)); // level 5: against the clock
    engine.scenes().loadScene("LevelSelect");
    engine.frame(0.05, 0.05);
    engine.frame(0.05, 0.05);
    World& w = engine.world();
    EXPECT_EQ(LevelBadge::shown(*w.find("Level3")), "WON  17 KILLS");
    EXPECT_EQ(LevelBadge::shown(*w.find("Level5")), "WON  2:05 LEFT");
    EXPECT_EQ(LevelBadge::shown(*w.find("Level4")), "");
    // The child is fetched by index, so a badge inserted ahead of Lock would fail here.
    EXPECT_EQ(w.find("Level5")->transform().child(0)->gameObject().name(), "Lock") << "the children's places stay";
    ASSERT_TRUE(w.system<UiSystem>()->click("Canvas/Grid/Level5"));
    engine.frame(0.05, 0.05);
    // Both outcomes count as a successful press, since one frame may or may not be enough to
    // finish the load.
    EXPECT_TRUE(engine.scenes().isLoading() || engine.scenes().activeSceneName() == "Gameplay");
}

} // namespace
} // namespace zk
