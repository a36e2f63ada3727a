/*
 * Tests the garage screen by building its scene in code, pressing its arrows and buttons through
 * direct calls, and reading back the shown objects, texts and bars. The saved cash is set before
 * openGarage, which loads the scene and runs its first frame; showRobot then walks to a robot with
 * the arrows. The chosen robot, whether it can be taken and the pop-up flag are static, so they
 * outlive any one garage scene.
 */
#include "frontend/FrontEndFixture.h"
#include "frontend/excavatorselectionscript.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>

namespace zk::test {
namespace {

// In robot order: robot n's model is at index n - 1.
const std::array<const char*, 6> kModels{"green", "white", "yellow", "red", "gray", "whiteYellow"};

class GarageTest : public FrontEndFixture {
protected:
    // Points into the loaded scene and is replaced by each openGarage. Once a test has left the
    // garage, it reads the static members instead.
    excavatorselectionscript* garage = nullptr;

    // The garage as its scene holds it; the pop-up starts closed at scale 0.
    void openGarage() {
        open("Garage", [this](World& w) {
            GameObject& root = w.createObject("Garage");
            auto* g = root.addComponent<excavatorselectionscript>();
            auto make = [&](const char* name) { return Ref<GameObject>(w.createObject(name)); };
            g->Lock = make("Lock");
            g->Price = make("Price");
            // A child of Price, so it is hidden along with it; Price must therefore be made first.
            GameObject& label = w.createObject("PriceLabel", &g->Price->transform());
            g->prices = label.addComponent<Text>();
            g->green = make("green");
            g->white = make("white");
            g->yellow = make("yellow");
            g->red = make("red");
            g->gray = make("gray");
            g->whiteYellow = make("whiteYellow");
            g->left = make("left");
            g->right = make("right");
            g->PopUp = make("PopUp");
            // Only x and y start at 0. z stays at 1, which the pop-up test checks again once it is
            // open.
            g->PopUp->transform().setLocalScale({0, 0, 1});
            for (int i = 0; i < 6; ++i) {
                g->infoBars.push_back(w.createObject("Bar" + std::to_string(i)).addComponent<Image>());
                g->infoLabels.push_back(w.createObject("BarLabel" + std::to_string(i)).addComponent<Text>());
            }
            g->Cash = w.createObject("Cash").addComponent<Text>();
            garage = g;
        });
        frame();
    }

    // n must be 1 to 6 and the pop-up closed. The arrows do nothing past the ends or while the
    // pop-up is up, so the loops would not finish. No frame runs between presses, only one at the
    // end.
    void showRobot(int n) {
        while (garage->displayed() < n) garage->btnRight();
        while (garage->displayed() > n) garage->btnLeft();
        frame();
    }

    bool active(const char* name) const { return object(name).activeSelf(); }
    float popUpScale() const { return object("PopUp").transform().localScale().x; }
};

TEST_F(GarageTest, OpeningResetsTheSelectionAndShowsTheCashOnce) {
    // Left over on purpose as if from an earlier visit, since a static value survives a scene
    // load.
    excavatorselectionscript::robot = 4;
    excavatorselectionscript::sel = true;
    Prefs::setInt("myCash", 1250);
    openGarage();
    EXPECT_EQ(excavatorselectionscript::robot, 1);
    EXPECT_EQ(garage->displayed(), 1);
    EXPECT_EQ(garage->Cash->text, "1250");
    // Changed while the garage is open: the label must keep the 1250 it read at the start.
    Prefs::setInt("myCash", 9000);
    frame();
    EXPECT_EQ(garage->Cash->text, "1250");
}

// Each robot's lock, price label, stat bars and model for a given cash; `robot` follows the
// display whether or not it can be taken.
TEST_F(GarageTest, AvailabilityFollowsTheCashAndThePrice) {
    // stats follow the bar order Armour, Gun, Fire rate, Speed, Strength, Repair, so the two zeros
    // of robots 1 and 2 are Gun and Fire rate.
    struct Robot {
        int price;
        const char* label;
        std::array<float, 6> stats;
    };
    const std::array<Robot, 6> robots{{
        // Robots 1 and 2 carry no gun: their gun bars are empty.
        {0, " ", {0.3f, 0, 0, 0.35f, 0.3f, 0.2f}},
        {300, "300 $", {0.35f, 0, 0, 0.4f, 0.35f, 0.25f}},
        {1000, "1000 $", {0.5f, 0.3f, 0.35f, 0.6f, 0.45f, 0.35f}},
        {2000, "2000 $", {0.7f, 0.6f, 0.5f, 0.75f, 0.7f, 0.8f}},
        {3000, "3000 $", {0.9f, 0.93f, 0.82f, 0.91f, 0.85f, 0.95f}},
        {4000, "4000 $", {0.95f, 0.96f, 0.88f, 0.94f, 0.89f, 0.97f}},
    }};
    // 299 and 300 lie on either side of robot 2's price, 2999 is one short of robot 5, and 4000
    // exactly meets robot 6, as a price equal to the cash is affordable. The garage is opened anew
    // for each amount.
    for (int cash : {0, 299, 300, 2999, 4000, -50}) {
        SCOPED_TRACE("cash " + std::to_string(cash));
        Prefs::setInt("myCash", cash);
        openGarage();
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE("robot " + std::to_string(n));
            showRobot(n);
            const Robot& r = robots[static_cast<std::size_t>(n - 1)];
            const bool affordable = n == 1 || cash >= r.price; // robot 1 is free even in debt
            EXPECT_EQ(excavatorselectionscript::sel, affordable);
            EXPECT_EQ(active("Lock"), !affordable);
            EXPECT_EQ(active("Price"), !affordable);
            // The text is checked where the price is on show, and for robot 1, whose label is a
            // single space. With 2999 that means robots 1, 5 and 6.
            if (!affordable || n == 1) {
                EXPECT_EQ(garage->prices->text, r.label);
            }
            EXPECT_EQ(excavatorselectionscript::robot, n);
            // Exactly one model may be active, so the other five are checked as well.
            for (int m = 1; m <= 6; ++m) EXPECT_EQ(active(kModels[static_cast<std::size_t>(m - 1)]), m == n);
            for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(garage->infoBars[i]->fillAmount(), r.stats[i]);
        }
    }
}

TEST_F(GarageTest, EachBarIsNamedForTheStatItShows) {
    openGarage();
    const std::array<const char*, 6> armed{"Armour", "Gun", "Fire rate", "Speed", "Strength", "Repair"};
    std::array<const char*, 6> unarmed = armed;
    // Only the gun's label changes; the empty fire rate bar keeps its name.
    unarmed[1] = "No gun";
    // Back and forth, so that a label left from the robot before would show.
    for (int n : {1, 2, 3, 6, 3, 2, 1}) {
        SCOPED_TRACE("robot " + std::to_string(n));
        showRobot(n);
        const auto& names = n <= 2 ? unarmed : armed;
        for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(garage->infoLabels[i]->text, names[i]);
    }
}

TEST_F(GarageTest, TakingAnAffordableRobotGoesOnToLevelSelectAndSpendsNothing) {
    // Exactly robot 6's price, the least cash that lets it be taken.
    Prefs::setInt("myCash", 4000);
    openGarage();
    showRobot(6);
    garage->btnSelect();
    frame();
    EXPECT_EQ(scene(), "LevelSelect");
    EXPECT_EQ(excavatorselectionscript::robot, 6);
    // Comparing the whole store catches an extra key being written as well as a change in the
    // cash.
    EXPECT_EQ(Prefs::all(), (std::map<std::string, int>{{"myCash", 4000}}));
}

TEST_F(GarageTest, ArrowsStopAtBothEndsAndOnlyLog) {
    openGarage();
    garage->btnLeft();
    frame();
    EXPECT_EQ(garage->displayed(), 1);
    EXPECT_TRUE(log->contains("left click1"));
    showRobot(6);
    // showRobot(6) has itself pressed the right arrow five times. Clearing the log makes sure the
    // line found below comes from the press at the end.
    log->clear();
    garage->btnRight();
    frame();
    EXPECT_EQ(garage->displayed(), 6);
    EXPECT_EQ(excavatorselectionscript::robot, 6);
    EXPECT_TRUE(log->contains("rite click6"));
}

// A refused select opens the pop-up; the arrows wait for it to close 1.5 s later, after which
// it shrinks back over 0.5 s and browsing goes on.
TEST_F(GarageTest, LowCashPopUpBlocksTheArrowsUntilItCloses) {
    // One short of robot 2's price of 300.
    Prefs::setInt("myCash", 299);
    openGarage();
    showRobot(2);
    garage->btnSelect();
    EXPECT_TRUE(log->contains("Cash is Low........"));
    EXPECT_TRUE(excavatorselectionscript::isPopUpAppeard);
    seconds(0.5);
    EXPECT_FLOAT_EQ(popUpScale(), 1);
    EXPECT_FLOAT_EQ(object("PopUp").transform().localScale().z, 1);
    garage->btnRight();
    garage->btnLeft();
    frame();
    EXPECT_EQ(garage->displayed(), 2);
    EXPECT_EQ(scene(), "Garage");

    // With the 0.5 s and the single frame above, this passes the 1.5 s mark at which the pop-up
    // closes.
    seconds(1.0);
    EXPECT_FALSE(excavatorselectionscript::isPopUpAppeard);
    // Slightly more than the 0.5 s shrink, so the scale has reached 0.
    seconds(0.55);
    EXPECT_FLOAT_EQ(popUpScale(), 0);
    garage->btnRight();
    frame();
    EXPECT_EQ(garage->displayed(), 3);
}

// The back key (its release) and the back button lead to the menu, on every platform.
TEST_F(GarageTest, BackKeyAndBackButtonReturnToTheMenu) {
    for (Platform p : {Platform::Desktop, Platform::Android}) {
        Input::setPlatform(p);
        // Needed on each pass, because the one before ended in the main menu.
        openGarage();
        Input::queueKey(Key::Escape, true);
        frame();
        EXPECT_EQ(scene(), "Garage"); // the release is the back press
        Input::queueKey(Key::Escape, false);
        frame();
        EXPECT_EQ(scene(), "MainMenu");
    }
    openGarage();
    garage->btnBack();
    frame();
    EXPECT_EQ(scene(), "MainMenu");
}

} // namespace
} // namespace zk::test
