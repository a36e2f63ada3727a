#include "frontend/LevelSelection.h"
#include "frontend/LevelBadge.h"
#include "frontend/StoryProgress.h"
#include "frontend/StoryScreensFixture.h"
#include "mission/LevelResults.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/prefs/Prefs.h"

#include <fmt/format.h>

#include <set>

namespace zk::test {
namespace {

using Kind = AndroidBridge::RequestKind;

class StoryScreenTest : public StoryScreensFixture {
protected:
    // The story buttons whose Button is enabled, by entry.
    std::set<int> usable() const {
        std::set<int> on;
        for (int e = 0; e < 15; ++e)
            if (buttonEnabled(fmt::format("Grid/Story{}", e + 1))) on.insert(e);
        return on;
    }
    int shownBriefings(const char* prefix, int count) const {
        int n = 0;
        for (int k = 1; k <= count; ++k) n += active(prefix + std::to_string(k));
        return n;
    }
    void clearKeys() {
        for (int g = 0; g < 3; ++g)
            for (int n = 1; n <= 5; ++n) Prefs::deleteKey(StoryProgress::key(g, n));
    }
};

TEST_F(StoryScreenTest, StoryKeysOfValueOneOpenTheNextButtonOfTheirGroup) {
    struct Case {
        std::vector<std::pair<std::string, int>> keys;
        std::set<int> usable;
    };
    const Case cases[] = {
        {{}, {0, 5, 10}},
        {{{"LevelOpenZoom_lvl2", 1}}, {0, 5, 7, 10}},
        {{{"LevelOpenZoom_lvl5", 1}}, {0, 5, 10}},
        {{{"LevelOpenSuv_lvl1", 2}, {"LevelOpenBoos_lvl3", -1}}, {0, 5, 10}},
        {{{"LevelOpenSuv_lvl1", 1}, {"LevelOpenSuv_lvl4", 1}, {"LevelOpenBoos_lvl4", 1}}, {0, 1, 4, 5, 10, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        clearKeys();
        for (const auto& [key, value] : c.keys) Prefs::setInt(key, value);
        openStory();
        EXPECT_EQ(usable(), c.usable);
        for (int e = 0; e < 15; ++e) {
            if (e % 5 != 0) {
                EXPECT_EQ(active(fmt::format("Grid/Story{}/Lock", e + 1)), !c.usable.count(e)) << e;
            }
        }
    }
}

TEST_F(StoryScreenTest, WonLevelsShowItWithTheirMostKills) {
    clearKeys();
    Prefs::setInts(LevelResults::win(LevelResults::kStory, 1, 12));
    Prefs::setInts(LevelResults::win(LevelResults::kStory, 7, 0));
    Prefs::setInts(LevelResults::win(LevelResults::kRobot, 2, 30)); // the robots' own: not here
    openStory();
    struct Case {
        int button;
        const char* shown;
    };
    for (const Case c : {Case{1, "WON  12 KILLS"}, Case{7, "WON"}, Case{2, ""}, Case{15, ""}})
        EXPECT_EQ(LevelBadge::shown(object(fmt::format("Grid/Story{}", c.button))), c.shown) << c.button;
}

TEST_F(StoryScreenTest, TheSixteenthLevelShowsOnceTheThreeGroupsAreWon) {
    struct Case {
        std::vector<std::string> won; // key 5 of these families at 1
        bool shown;
    };
    for (const Case& c : {Case{{}, false}, Case{{"LevelOpenSuv_lvl5", "LevelOpenZoom_lvl5"}, false},
                          Case{{"LevelOpenSuv_lvl5", "LevelOpenZoom_lvl5", "LevelOpenBoos_lvl5"}, true}}) {
        SCOPED_TRACE(c.won.size());
        clearKeys();
        for (const std::string& key : c.won) Prefs::setInt(key, 1);
        openStory();
        EXPECT_EQ(active("level16"), c.shown);
    }
    // Shown, it opens by touch like any story level, and start loads its scene.
    touch("level16");
    EXPECT_TRUE(active("M16"));
    touch("Start");
    EXPECT_EQ(scene(), "level16");
}

// The operations open a briefing with its second panel; a touch opens the briefing alone.
TEST_F(StoryScreenTest, AButtonOrATouchOpensTheBriefingInsteadOfTheGrid) {
    LevelSelection& story = openStory();
    story.button<8>();
    EXPECT_EQ(log->count("Level: Story 2 (3)"), 1);
    EXPECT_FALSE(active("Grid"));
    EXPECT_FALSE(active("Back"));
    EXPECT_TRUE(active("M8"));
    EXPECT_TRUE(active("MS8"));
    EXPECT_TRUE(active("Close"));
    EXPECT_TRUE(active("Start"));
    EXPECT_EQ(shownBriefings("M", 16) + shownBriefings("MS", 15), 2);
    EXPECT_TRUE(LevelSelection::l8);

    story.close_func();
    EXPECT_TRUE(active("Grid"));
    EXPECT_TRUE(active("Back"));
    EXPECT_FALSE(active("Close"));
    EXPECT_FALSE(active("Start"));
    EXPECT_EQ(shownBriefings("M", 16) + shownBriefings("MS", 15), 0);
    EXPECT_TRUE(LevelSelection::l8) << "closing does not forget the briefing";

    // Level 8 is locked, which a touch does not ask. The touched close leaves the second panel.
    story.button<5>();
    touch("level8");
    EXPECT_TRUE(active("M8"));
    EXPECT_FALSE(active("MS8"));
    touch("Close");
    EXPECT_EQ(log->count("jjjjjjjjjjj"), 1);
    EXPECT_EQ(shownBriefings("M", 16), 0);
    EXPECT_TRUE(active("MS5"));
    EXPECT_TRUE(active("Grid"));
    EXPECT_TRUE(LevelSelection::l5 && LevelSelection::l8);

    // Only "level1" to "level16" open a briefing.
    story.close_func();
    for (const char* other : {"level17", "level05", "Level3"}) touch(other);
    EXPECT_TRUE(active("Grid"));
    EXPECT_EQ(shownBriefings("M", 16), 0);
    EXPECT_EQ(scene(), "StorySelect");
}

// The touched start loads the lowest level whose briefing was opened; the bound one the level of
// the briefing on show, not the highest opened (3 after 5 loads level 3).
TEST_F(StoryScreenTest, StartLoadsTheLowestOpenedLevelByTouchAndTheShownOneByItsOperation) {
    struct Case {
        bool opensByTouch;
        bool startsByTouch;
        int first, then;
        const char* loads;
    };
    for (const Case c : {Case{false, true, 3, 5, "level3"}, Case{false, false, 3, 5, "level5"},
                         Case{true, true, 3, 5, "level3"}, Case{true, false, 3, 5, "level5"},
                         Case{false, false, 5, 3, "level3"}, Case{true, true, 5, 3, "level3"}}) {
        SCOPED_TRACE(::testing::Message() << "opened by " << (c.opensByTouch ? "touch" : "button") << ", started by "
                                          << (c.startsByTouch ? "touch" : "operation") << ", " << c.first << " then "
                                          << c.then);
        LevelSelection& story = openStory();
        const auto open = [&](int k) {
            if (!c.opensByTouch) return k == 3 ? story.button<3>() : story.button<5>();
            touch(fmt::format("level{}", k));
        };
        open(c.first);
        if (c.opensByTouch) touch("Close");
        else story.close_func();
        open(c.then);
        if (c.startsByTouch) touch("Start");
        else {
            story.start_func();
            frame();
        }
        EXPECT_EQ(scene(), c.loads);
    }
}

TEST_F(StoryScreenTest, StartWithNoBriefingOpenedShowsTheLoadingPanelAndLoadsNothing) {
    for (const bool byTouch : {true, false}) {
        SCOPED_TRACE(byTouch ? "touch" : "operation");
        LevelSelection& story = openStory();
        // The start button is only shown with a briefing; here it is shown alone.
        object("Start").setActive(true);
        if (byTouch) touch("Start");
        else story.start_func();
        frames(3);
        EXPECT_TRUE(active("Loading"));
        EXPECT_EQ(scene(), "StorySelect");
        EXPECT_EQ(log->count("unknown scene"), 0);
    }
}

// A new screen forgets the briefings opened on the last one.
TEST_F(StoryScreenTest, TheLevelFlagsStartClearWithEveryScreen) {
    openStory().button<12>();
    EXPECT_TRUE(LevelSelection::flag(12));
    LevelSelection& again = openStory();
    for (int k = 1; k <= 16; ++k) EXPECT_FALSE(LevelSelection::flag(k)) << k;
    again.start_func();
    frame();
    EXPECT_EQ(scene(), "StorySelect");
}

// Where the back moves go: by build index as they always did, or where the designer aims them.
TEST_F(StoryScreenTest, BackMovesGoWhereTheScreenAimsThemOrByBuildIndex) {
    struct Case {
        std::string backScene, backTouchScene;
        bool byTouch;
        const char* lands;
    };
    const Case cases[] = {
        {"", "", false, "Gameplay"}, // the scene before this one
        {"", "", true, "Garage"},    // build index 1
        {"MainMenu", "MainMenu", false, "MainMenu"},
        {"MainMenu", "MainMenu", true, "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.byTouch ? "touch" : "Back_btn") << " aimed at '" << c.backScene << "'");
        LevelSelection& story = openStory(c.backScene, c.backTouchScene);
        if (c.byTouch) touch("Back");
        else {
            story.Back_btn();
            frame();
        }
        EXPECT_EQ(scene(), c.lands);
    }
}

// The exit confirmation is the phone's: made at start, shown by the back key, only on Android.
TEST_F(StoryScreenTest, OnAndroidTheBackKeyShowsTheExitConfirmation) {
    struct Case {
        Platform platform;
        std::vector<Kind> asked;
    };
    for (const Case& c :
         {Case{Platform::Desktop, {}}, Case{Platform::Android, {Kind::CreateExitDialog, Kind::ShowExitDialog}}}) {
        SCOPED_TRACE(c.platform == Platform::Android ? "android" : "desktop");
        AndroidBridge::clearRequests();
        Input::setPlatform(c.platform);
        openStory();
        backKey();
        std::vector<Kind> asked;
        for (const AndroidBridge::Request& r : AndroidBridge::requests()) asked.push_back(r.kind);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(scene(), "StorySelect");
    }
}

TEST_F(StoryScreenTest, TheScreenKeepsTheGameRunning) {
    Time::setTimeScale(0);
    openStory();
    EXPECT_EQ(Time::timeScale(), 1);
    Time::setTimeScale(0.5f);
    frame();
    EXPECT_EQ(Time::timeScale(), 1);
}

} // namespace
} // namespace zk::test
