/*
 * Runs the numbered level screen inside a loaded scene and checks what it unlocks, which choices
 * it accepts and where its back moves lead. Tests set up preferences, the chosen robot or the
 * platform first, since opening the screen is what reads the saved progress and, on Android, asks
 * for the exit dialog. They then call the screen's operations or send touches, and read the result
 * from the scene's objects, the log and the static level state.
 */
#include "frontend/LevelSelection1.h"
#include "frontend/StoryScreensFixture.h"
#include "frontend/excavatorselectionscript.h"
#include "mission/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

namespace zk::test {
namespace {

class NumberedScreenTest : public StoryScreensFixture {
protected:
    // Buttons usable with their lock gone, counted from the first.
    int unlocked() const {
        // Counting stops at the first button that is disabled or still shows its lock, so a gap
        // ends the run: with 1, 2 and 4 open the result is 2.
        int n = 0;
        for (int k = 1; k <= 15; ++k) {
            const std::string b = fmt::format("Row/Level{}", k);
            if (buttonEnabled(b) && !active(b + "/Lock")) ++n;
            else break;
        }
        return n;
    }
};

TEST_F(NumberedScreenTest, SavedLevelOpenIsCorrectedAndUnlocksThatManyButtons) {
    struct Case {
        int stored; // 0: absent
        int corrected;
        int buttons;
    };
    // An absent key becomes 1 and 16 becomes 15, but 17, 21 and INT_MAX are kept as stored. The
    // number of open buttons still stops at 15, as the row has no more.
    for (const Case c : {Case{0, 1, 1}, Case{7, 7, 7}, Case{15, 15, 15}, Case{16, 15, 15}, Case{17, 17, 15},
                         Case{21, 21, 15}, Case{INT_MAX, INT_MAX, 15}}) {
        SCOPED_TRACE("LevelOpen " + std::to_string(c.stored));
        log->clear();
        // Zero stands for a missing key here, so the key is deleted rather than stored as 0; the
        // raw value logged is then expected to be "0".
        if (c.stored) Prefs::setInt("LevelOpen", c.stored);
        else Prefs::deleteKey("LevelOpen");
        LevelSelection1& screen = openNumbered();
        EXPECT_EQ(Prefs::getInt("LevelOpen"), c.corrected);
        EXPECT_EQ(screen.levelOpen, c.corrected);
        EXPECT_EQ(unlocked(), c.buttons);
        if (c.buttons < 15) {
            // The button after the last open one must be disabled: with 7 saved, that is button 8.
            // With all 15 open there is no next button to ask.
            EXPECT_FALSE(buttonEnabled(fmt::format("Row/Level{}", c.buttons + 1)));
        }
        // The raw value, then the one kept.
        const auto& lines = log->lines();
        const auto kept = std::find_if(lines.begin(), lines.end(),
                                       [](const LogLine& l) { return l.text.starts_with("levelOPn..... = "); });
        ASSERT_NE(kept, lines.end());
        EXPECT_EQ(kept->text, fmt::format("levelOPn..... = {}", c.corrected));
        // The raw value is read from the line just before, so the match must not be the first
        // line.
        ASSERT_NE(kept, lines.begin());
        EXPECT_EQ((kept - 1)->text, std::to_string(c.stored));
    }
}

// The buttons are unlocked again every frame, whatever locked them in between.
TEST_F(NumberedScreenTest, UnlockedButtonsStayUnlocked) {
    Prefs::setInt("LevelOpen", 4);
    openNumbered();
    // Level 3 lies within the four open ones; if the next frame did not restore it, unlocked()
    // would return 2.
    object("Row/Level3").getComponent<Button>()->setEnabled(false);
    object("Row/Level3/Lock").setActive(true);
    frame();
    EXPECT_EQ(unlocked(), 4);
}

// Levels 1 and 2 are robot 1's; any robot plays from level 3 on, robot 6 too.
TEST_F(NumberedScreenTest, ChoosingALevelFollowsTheRobotRuleAndMakesItTheCurrentLevel) {
    struct Case {
        int level, robot;
        bool accepted;
    };
    for (const Case c : {Case{1, 1, true}, Case{2, 3, false}, Case{1, 6, false}, Case{2, 1, true}, Case{3, 6, true},
                         Case{15, 6, true}, Case{3, 2, true}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", robot " << c.robot);
        log->clear();
        // The current level and the level number are shared by all screens. Without this reset, a
        // refused case would still find the level accepted in the case before it.
        LevelManager::Instance() = LevelManager{};
        LevelSelection1::levelNum = 0;
        // All 15 levels are open, which leaves the robot to decide between the cases.
        Prefs::setInt("LevelOpen", 15);
        excavatorselectionscript::robot = c.robot;
        openNumbered().button(c.level);
        EXPECT_EQ(log->count("You can not play this level with this player!"), c.accepted ? 0 : 1);
        EXPECT_EQ(active("Loading"), c.accepted);
        EXPECT_EQ(LevelSelection1::levelNum, c.accepted ? c.level : 0);
        EXPECT_EQ(object("Row/Level1").getComponent<Image>()->enabled(), !c.accepted) << "the first button's face goes";
        if (!c.accepted) {
            EXPECT_EQ(LevelManager::Instance().currentLevel, nullptr);
            continue;
        }
        // The record made current carries the chosen number and a reward of 100 coins per level,
        // so level 15 gives 1500.
        EXPECT_EQ(LevelManager::current().levelNumber, c.level);
        EXPECT_EQ(LevelManager::current().CoinsOnComplete, c.level * 100);
        // The loading panel's bar loads the mission.
        for (int i = 0; i < 10 && scene() != "Gameplay"; ++i) frame();
        // The wait above gives up after ten frames, so a mission that never loads fails here
        // instead of hanging the test.
        EXPECT_EQ(scene(), "Gameplay");
    }
}

TEST_F(NumberedScreenTest, ALevelWithoutARecordIsNotChosen) {
    LevelSelection1& screen = openNumbered();
    // These lie just below, well below and just above the valid range of 1 to 15; each must leave
    // the loading panel hidden and no current level set.
    for (const int level : {0, -3, 16}) {
        screen.button(level);
        EXPECT_FALSE(active("Loading")) << level;
    }
    EXPECT_EQ(LevelManager::Instance().currentLevel, nullptr);
}

TEST_F(NumberedScreenTest, EveryTouchOnACollidersClicksAndDoesNothingElse) {
    openNumbered();
    touch("Back");
    touch("Backdrop");
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(scene(), "NumberedSelect");
    // A touch that meets nothing is silent.
    Input::queuePointer(0, true, {5, 5});
    // Press and release are given a frame each, as in a real tap. The count must stay at the two
    // clicks from before.
    frame();
    Input::queuePointer(0, false, {5, 5});
    frame();
    EXPECT_EQ(clicks(), 2);
}

TEST_F(NumberedScreenTest, BackMovesGoWhereTheScreenAimsThemOrByBuildIndex) {
    struct Case {
        std::string aimed; // both back moves
        bool byKey;
        const char* lands;
    };
    const Case cases[] = {
        {"", false, "StorySelect"}, // the scene before this one
        {"", true, "Gameplay"},     // two before
        {"LevelSelect", false, "LevelSelect"},
        {"LevelSelect", true, "LevelSelect"},
    };
    // The back key works only on Android, so the platform is set before a screen is opened.
    Input::setPlatform(Platform::Android);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.byKey ? "back key" : "backbuttton") << " aimed at '" << c.aimed << "'");
        LevelSelection1& screen = openNumbered(c.aimed, c.aimed);
        if (c.byKey) backKey();
        else {
            screen.backbuttton();
            // Calling the operation only asks for the scene; the manager switches at the end of a
            // frame.
            frame();
        }
        EXPECT_EQ(scene(), c.lands);
    }
}

TEST_F(NumberedScreenTest, OnlyAndroidHasTheExitConfirmationAndTheBackKey) {
    AndroidBridge::clearRequests();
    openNumbered();
    backKey();
    EXPECT_EQ(scene(), "NumberedSelect");
    EXPECT_TRUE(AndroidBridge::requests().empty());

    Input::setPlatform(Platform::Android);
    // The dialog is requested as the screen opens, so the screen is opened again after the
    // platform changes. The single request then belongs to this second opening.
    openNumbered();
    ASSERT_EQ(AndroidBridge::requests().size(), 1u);
    EXPECT_EQ(AndroidBridge::requests()[0].kind, AndroidBridge::RequestKind::CreateExitDialog);
}

} // namespace
} // namespace zk::test
