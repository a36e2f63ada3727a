#include "frontend/FrontEndFixture.h"
#include "frontend/SelectionScene.h"
#include "frontend/excavatorselectionscript.h"
#include "frontend/loadingbar.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <climits>

namespace zk::test {
namespace {

class LevelSelectTest : public FrontEndFixture {
protected:
    SelectionScene* selection = nullptr;
    int buttons = 20;

    // Buttons "Level1" ... with their lock (child 0, active) and wrong-robot marker (child 1,
    // inactive), a disabled button component and a face image; the loading panel with its bar
    // and hints. Record N carries N * 100 coins and a designer level number that is wrong.
    void openLevelSelect() {
        open("LevelSelect", [this](World& w) {
            for (int i = 1; i <= buttons; ++i) {
                GameObject& b = w.createObject("Level" + std::to_string(i));
                b.addComponent<Image>();
                b.addComponent<Button>()->setEnabled(false);
                w.createObject("Lock", &b.transform());
                w.createObject("WrongRobot", &b.transform()).setActive(false);
            }
            GameObject& loading = w.createObject("Loading");
            loading.addComponent<RectTransform>();
            loading.addComponent<Image>();
            auto* bar = loading.addComponent<loadingbar>();
            bar->UseGun = w.createObject("UseGun");
            bar->UpgradeRobot = w.createObject("UpgradeRobot");
            loading.setActive(false);

            auto* s = w.createObject("Selection").addComponent<SelectionScene>();
            s->Loading = loading;
            for (int n = 1; n <= 20; ++n) {
                LevelManager record;
                record.CoinsOnComplete = n * 100;
                record.levelNumber = 99;
                s->levels.push_back(record);
            }
            selection = s;
        });
        frame();
    }

    bool unlocked(int level) const {
        GameObject& b = object("Level" + std::to_string(level));
        return !b.transform().child(0)->gameObject().activeSelf() && b.getComponent<Button>()->enabled();
    }
    bool marked(int level) const {
        return object("Level" + std::to_string(level)).transform().child(1)->gameObject().activeSelf();
    }
    Image& bar() const { return *object("Loading").getComponent<Image>(); }
};

TEST_F(LevelSelectTest, SavedLevelOpenIsCorrectedAndUnlocksThatManyButtons) {
    struct Case {
        int stored;    // 0: absent
        int corrected; // stored back and kept
        int buttons;   // unlocked on screen
    };
    for (const Case c : {Case{0, 1, 1}, Case{7, 7, 7}, Case{20, 20, 20}, Case{21, 20, 20}, Case{22, 22, 20},
                         Case{INT_MAX, INT_MAX, 20}}) {
        SCOPED_TRACE("LevelOpen " + std::to_string(c.stored));
        if (c.stored) Prefs::setInt("LevelOpen", c.stored);
        else Prefs::deleteKey("LevelOpen");
        Time::setTimeScale(0);
        openLevelSelect();
        EXPECT_EQ(Prefs::getInt("LevelOpen"), c.corrected);
        EXPECT_TRUE(Prefs::hasKey("LevelOpen"));
        EXPECT_EQ(selection->unlocked(), c.corrected);
        for (int level = 1; level <= 20; ++level) EXPECT_EQ(unlocked(level), level <= c.buttons) << "level " << level;
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

TEST_F(LevelSelectTest, AMissingButtonIsReportedAndTheScreenStillStarts) {
    Prefs::setInt("LevelOpen", 20);
    buttons = 12;
    Time::setTimeScale(0);
    openLevelSelect();
    EXPECT_TRUE(unlocked(12));
    EXPECT_TRUE(log->contains("SelectionScene: the level button 'Level13' is missing, so level 13 cannot be opened"));
    EXPECT_EQ(Time::timeScale(), 1);
}

// Robot 1 plays 1 to 15, robots 2 to 5 play 3 to 15, robot 6 none; 16 and above do nothing,
// not even refuse.
TEST_F(LevelSelectTest, RobotRulesDecideWhichLevelsOpen) {
    Prefs::setInt("LevelOpen", 20);
    for (int robot = 1; robot <= 6; ++robot) {
        for (int level = 1; level <= 20; ++level) {
            SCOPED_TRACE("robot " + std::to_string(robot) + ", level " + std::to_string(level));
            excavatorselectionscript::robot = robot;
            LevelManager::Instance().currentLevel.reset();
            openLevelSelect();
            log->clear();
            selection->OpenLevel(level);
            const bool allowed = level <= 15 && robot != 6 && (level >= 3 || robot == 1);
            const bool refused = level <= 15 && !allowed;
            EXPECT_EQ(LevelManager::Instance().currentLevel != nullptr, allowed);
            EXPECT_EQ(object("Loading").activeSelf(), allowed);
            EXPECT_EQ(marked(level), refused);
            EXPECT_EQ(log->contains("You can not play this level with this player!"), refused);
            EXPECT_EQ(log->lines().empty(), !refused);
        }
    }
}

TEST_F(LevelSelectTest, OpeningALevelMakesItsRecordCurrentWithItsNumber) {
    Prefs::setInt("LevelOpen", 5);
    openLevelSelect();
    selection->OpenLevel(4);
    const LevelManager& current = LevelManager::current();
    EXPECT_EQ(current.CoinsOnComplete, 400);
    EXPECT_EQ(current.levelNumber, 4);
    EXPECT_FALSE(object("Level4").getComponent<Image>()->enabled());
    EXPECT_TRUE(object("Level3").getComponent<Image>()->enabled());
}

TEST_F(LevelSelectTest, HomeAndBackGoToTheMainMenuAndExitQuits) {
    for (const char* op : {"homeButtonPressed", "backBtnPressed", "backlevel"}) {
        SCOPED_TRACE(op);
        openLevelSelect();
        ASSERT_TRUE(selection->invoke(op));
        frame();
        EXPECT_EQ(scene(), "MainMenu");
    }
    openLevelSelect();
    selection->ExitGame();
    EXPECT_TRUE(Application::isQuitRequested());
}

// The bar follows the background load (0, then 0.5 and 0.9 as the file and templates are read)
// until the mission scene replaces the screen.
TEST_F(LevelSelectTest, LoadingBarShowsTheLoadAndSnapsBackWhenFull) {
    Prefs::setInt("LevelOpen", 3);
    openLevelSelect();
    selection->OpenLevel(3);
    frame();
    EXPECT_FLOAT_EQ(bar().fillAmount(), 0);
    bar().setFillAmount(1);
    frame();
    EXPECT_FLOAT_EQ(bar().fillAmount(), 0); // exactly full reads as empty for a frame
    world.update(kFrame, kFrame);
    EXPECT_FLOAT_EQ(bar().fillAmount(), 0.9f);
    world.endFrame();
    EXPECT_EQ(scene(), "Gameplay");
}

// The hint flips at every load and the flip is saved, so it alternates across runs too; a
// second pick while loading changes the record but neither the hint nor the load.
TEST_F(LevelSelectTest, HintsAlternateFromLoadToLoad) {
    Prefs::setInt("LevelOpen", 5);
    for (const char* expected : {"UseGun", "UpgradeRobot", "UseGun"}) {
        SCOPED_TRACE(expected);
        openLevelSelect();
        selection->OpenLevel(3);
        frame();
        selection->OpenLevel(5);
        frame();
        EXPECT_TRUE(object(expected).activeSelf());
        EXPECT_FALSE(object(std::string(expected) == "UseGun" ? "UpgradeRobot" : "UseGun").activeSelf());
        EXPECT_EQ(Prefs::getInt("swither"), std::string(expected) == "UseGun" ? 1 : 0);
        EXPECT_EQ(LevelManager::current().levelNumber, 5);
        frame();
        EXPECT_EQ(scene(), "Gameplay");
    }
}

} // namespace
} // namespace zk::test
