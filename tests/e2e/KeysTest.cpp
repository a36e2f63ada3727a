// The keyboard on the shipped scenes, in one process: Escape is the back key everywhere (it pauses
// a mission and resumes it, closes the help and leaves a result for the level select, goes back
// from the level select and the garage, and asks before leaving the menu), and every on-screen
// action of a mission has its key, the one docs/controls.md and the pause dialog list.
#include "combat/PLayerFireController.h"
#include "frontend/excavatorselectionscript.h"
#include "game/GameSession.h"
#include "game/GameStart.h"
#include "mission/CustomContoller.h"
#include "platform/app/Engine.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace zk {
namespace {

class Keys : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0 / 60, 1.0 / 60);
    }
    World& world() { return engine->world(); }
    const std::string& scene() { return engine->scenes().activeSceneName(); }
    void press(Key k) {
        Input::queueKey(k, true);
        frames(1);
        Input::queueKey(k, false);
        frames(2);
    }
    bool active(const std::string& path) {
        GameObject* o = world().findIncludingInactive(path);
        return o && o->activeInHierarchy();
    }
    void open(const char* name) {
        engine->scenes().loadScene(name);
        frames(3);
        ASSERT_EQ(scene(), name);
    }
    // As --level does, then the keys alone: Space skips the intro and plays.
    void startMission(int level, int robot) {
        excavatorselectionscript::robot = robot;
        Prefs::setInt("LevelOpen", level);
        open("LevelSelect");
        ASSERT_TRUE(openLevel(world(), engine->scenes(), level));
        for (int i = 0; i < 400 && scene() != "Gameplay"; ++i) frames(1);
        ASSERT_EQ(scene(), "Gameplay");
        for (int i = 0; i < 20 && !active("Canvas/HUD"); ++i) {
            press(Key::Space);
            frames(60);
        }
        ASSERT_TRUE(active("Canvas/HUD")) << "Space skipped the intro and played";
    }
    bool colliderOn(const std::string& path) {
        auto* c = world().findIncludingInactive(path)->getComponent<Collider>();
        return c && c->enabled();
    }

    GameSession game{{.seed = 0}};
    Engine* engine = &game.engine();
};

TEST_F(Keys, EscapePausesAMissionAndGoesBackEverywhereElse) {
    startMission(3, 3);
    struct Step {
        Key key;
        const char* shown; // the dialog up after the press, or "" for none
        bool paused;
    };
    const Step steps[] = {
        {Key::Escape, "Canvas/PauseDialog", true}, {Key::Escape, "", false},
        {Key::P, "Canvas/PauseDialog", true},      {Key::P, "", false},
        {Key::F1, "Canvas/InfoDialog", false},     {Key::Escape, "", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(keyName(s.key));
        press(s.key);
        frames(40); // the help panel grows and shrinks
        EXPECT_EQ(active("Canvas/PauseDialog"), std::string(s.shown) == "Canvas/PauseDialog");
        EXPECT_EQ(active("Canvas/InfoDialog") &&
                      world().findIncludingInactive("Canvas/InfoDialog")->transform().localScale().x > 0.5f,
                  std::string(s.shown) == "Canvas/InfoDialog");
        EXPECT_EQ(CustomContoller::isGamePaused, s.paused);
    }
    // A result: back is the level select.
    world().findObjectOfType<CustomContoller>()->LevelFailed("You were shot down!");
    frames(2);
    press(Key::Escape);
    frames(3);
    EXPECT_EQ(scene(), "LevelSelect");
    press(Key::Escape);
    frames(3);
    EXPECT_EQ(scene(), "MainMenu");

    open("Garage");
    press(Key::Escape);
    frames(3);
    EXPECT_EQ(scene(), "MainMenu");
    press(Key::Escape);
    EXPECT_TRUE(active("CameraRig/Main Camera/ExitDialog")) << "the desktop's back key asks before leaving";
    press(Key::N);
    EXPECT_FALSE(active("CameraRig/Main Camera/ExitDialog"));
    press(Key::Escape);
    press(Key::Y);
    EXPECT_TRUE(Application::isQuitRequested());
}

// S opens the story screen from the menu and R the numbered screen from the level select; on
// both Escape goes back, and in a story briefing it closes the briefing first.
TEST_F(Keys, TheStoryScreensHaveTheirKeysAndEscapeGoesBack) {
    open("MainMenu");
    press(Key::S);
    frames(40);
    ASSERT_EQ(scene(), "StorySelect");
    ASSERT_TRUE(world().system<UiSystem>()->click("Canvas/Levels/Group1/Level1"));
    frames(2);
    ASSERT_TRUE(active("Canvas/Briefings/M1"));
    press(Key::Escape);
    EXPECT_FALSE(active("Canvas/Briefings/M1"));
    EXPECT_TRUE(active("Canvas/Levels"));
    EXPECT_EQ(scene(), "StorySelect");
    press(Key::Escape);
    EXPECT_EQ(scene(), "MainMenu");

    open("LevelSelect");
    press(Key::R);
    EXPECT_EQ(scene(), "NumberedSelect");
    press(Key::Escape);
    EXPECT_EQ(scene(), "LevelSelect");
}

TEST_F(Keys, EveryActionOfAMissionHasItsKey) {
    startMission(3, 3);
    const std::string robot = "Robot3/", panel = "Canvas/Controls3/";
    press(Key::J);
    EXPECT_TRUE(colliderOn(robot + "Model/Upper/ArmR/HandR")) << "J punches";
    press(Key::L);
    EXPECT_TRUE(colliderOn(robot + "Model/Upper/ArmL/HandL")) << "L jabs";
    press(Key::K);
    EXPECT_TRUE(colliderOn(robot + "Model/LegR/FootR")) << "K kicks";
    press(Key::G);
    EXPECT_TRUE(active(panel + "Armed/Fire")) << "G draws the gun";
    auto* gun = world().findIncludingInactive("Robot3")->getComponent<PLayerFireController>();
    ASSERT_NE(gun, nullptr);
    press(Key::F);
    EXPECT_TRUE(gun->bulletClone) << "F fires";
    press(Key::G);
    EXPECT_TRUE(active(panel + "Melee/Punch")) << "G holsters it";
    press(Key::C);
    frames(30);
    EXPECT_TRUE(active("Car3")) << "C turns the robot into its car";
    press(Key::V);
    EXPECT_TRUE(active("FlyingCar3")) << "V takes off";
    press(Key::V);
    EXPECT_TRUE(active("Car3")) << "V lands";
    press(Key::C);
    frames(5);
    EXPECT_TRUE(active("Robot3")) << "C turns the car back into the robot";

    startMission(1, 1);
    // The parked car's pick-up control shows only at the car; its key is E.
    GameObject& getIn = *world().findIncludingInactive("Canvas/Controls7/CarPick");
    getIn.setActive(true);
    frames(1);
    press(Key::E);
    frames(30);
    EXPECT_TRUE(active("Car1")) << "E gets in";
}

// A key rebound on the settings screen works in play at once, and the old one no longer does; the
// walk follows its rebound key too, and the pause dialog's legend shows the new keys.
TEST_F(Keys, AReboundKeyWorksInPlay) {
    startMission(3, 3);
    const std::string robot = "Robot3/";
    ASSERT_TRUE(PlayerSettings::rebindKey("punch", Key::U));
    press(Key::J);
    EXPECT_FALSE(colliderOn(robot + "Model/Upper/ArmR/HandR")) << "J no longer punches";
    frames(60);
    press(Key::U);
    EXPECT_TRUE(colliderOn(robot + "Model/Upper/ArmR/HandR")) << "U punches";

    ASSERT_TRUE(PlayerSettings::rebindKey("walkForward", Key::I));
    const Vec3 from = world().findIncludingInactive("Robot3")->transform().position();
    Input::queueKey(Key::I, true);
    frames(60);
    Input::queueKey(Key::I, false);
    frames(1);
    EXPECT_GT(glm::distance(world().findIncludingInactive("Robot3")->transform().position(), from), 1.0f) << "I walks";

    press(Key::Escape);
    ASSERT_TRUE(active("Canvas/PauseDialog"));
    frames(1);
    std::string legend;
    for (int i = 0; i < 10; ++i)
        if (GameObject* row = world().findIncludingInactive("Canvas/PauseDialog/Keys/Keys" + std::to_string(i)))
            legend += row->getComponent<Text>()->text + "|";
    EXPECT_NE(legend.find("U   L   K"), std::string::npos) << legend;
    EXPECT_NE(legend.find("I A S D"), std::string::npos) << legend;
    PlayerSettings::resetKeys();
}

// docs/controls.md names every key the shipped scenes give a control, and the pause dialog's
// legend too.
TEST_F(Keys, TheControlsPageAndThePauseDialogListEveryKey) {
    std::ifstream in(std::string(ZK_DATA_DIR) + "/../docs/controls.md");
    std::stringstream doc;
    doc << in.rdbuf();
    ASSERT_FALSE(doc.str().empty());
    auto display = [](const std::string& key) {
        if (key == "escape") return std::string("Escape");
        if (key == "space") return std::string("Space");
        if (key == "left") return std::string("←");
        if (key == "right") return std::string("→");
        std::string k = key;
        for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return k;
    };
    for (const char* name : {"MainMenu", "Garage", "LevelSelect", "StorySelect", "NumberedSelect", "Gameplay"}) {
        open(name);
        std::set<std::string> keys;
        std::vector<KeyShortcut*> found;
        for (GameObject* root : world().roots()) {
            root->getComponentsInChildren<KeyShortcut>(found, true);
            // A shortcut may name an action of the key bindings: its key, as bound now.
            for (const KeyShortcut* k : found) keys.insert(keyName(k->boundKey()));
        }
        ASSERT_FALSE(keys.empty()) << name;
        for (const std::string& k : keys) {
            EXPECT_NE(keyFromName(k), Key::Unknown) << name << ": " << k;
            const std::string quoted = fmt::format("`{}`", display(k));
            EXPECT_NE(doc.str().find(quoted), std::string::npos)
                << "docs/controls.md does not name " << quoted << " (" << name << ")";
        }
        if (std::string(name) != "Gameplay") continue;
        std::string legend;
        for (int i = 0;; ++i) {
            GameObject* row = world().findIncludingInactive("Canvas/PauseDialog/Keys/Keys" + std::to_string(i));
            if (!row) break;
            legend += row->getComponent<Text>()->text + " ";
        }
        for (const std::string& k : keys) {
            const std::string shown = k == "escape" ? "Esc" : display(k);
            EXPECT_NE(legend.find(shown), std::string::npos) << "the pause dialog does not list " << shown;
        }
    }
}

// A story mission: Space reads the briefing through and plays, Escape and P pause and resume, the
// form strip's keys change the form and the fight keys fight in it.
TEST_F(Keys, StoryMissionsHaveTheirKeys) {
    open("level3");
    for (int i = 0; i < 20 && !active("Canvas/HUD"); ++i) {
        press(Key::Space);
        frames(60);
    }
    ASSERT_TRUE(active("Canvas/HUD")) << "Space read the briefing and played";
    for (Key k : {Key::Escape, Key::P}) {
        SCOPED_TRACE(keyName(k));
        press(k);
        frames(10);
        EXPECT_TRUE(active("Canvas/Paused")) << "pauses";
        press(k);
        frames(10);
        EXPECT_FALSE(active("Canvas/Paused")) << "resumes";
        EXPECT_TRUE(active("Canvas/HUD"));
    }
    struct Form {
        Key key;
        const char* panel;
        Key fight;
        const char* limb; // whose collider the fight key turns on, or "" for none
    };
    const Form forms[] = {
        {Key::X, "Canvas/Controls/WolfBoy", Key::J, "WolfBoy/Model/Upper/ArmR/HandR"},
        {Key::X, "Canvas/Controls/WolfBoy", Key::K, "WolfBoy/Model/LegR/FootR"},
        {Key::C, "Canvas/Controls/Wolf", Key::J, "Wolf/Model/Head/Jaw"},
        {Key::Z, "Canvas/Controls/Boy", Key::F, ""},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.panel);
        press(f.key);
        frames(90);
        ASSERT_TRUE(active(f.panel)) << keyName(f.key) << " changes the form";
        press(f.fight);
        if (*f.limb) {
            EXPECT_TRUE(colliderOn(f.limb)) << keyName(f.fight) << " fights";
        }
        frames(90);
    }
    auto* gun = world().findIncludingInactive("Boy")->getComponent<PLayerFireController>();
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->bulletClone) << "F shoots";
}

} // namespace
} // namespace zk
