// The settings screen as a player meets it: opened from the main menu and from the pause dialogs
// of both mission families, every change applied and saved at once, keys rebound by pressing
// them, and the screen laid out inside any screen shape.
#include "frontend/SettingsScreen.h"
#include "controllers/GameDialogs.h"
#include "frontend/SettingChoices.h"
#include "game/GameSession.h"
#include "game/WayHome.h"
#include "mission/CustomContoller.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/Screen.h"
#include "platform/input/KeyBindings.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/TimedFixture.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using Id = PlayerSettings::Id;

// Runs the whole game through a GameSession of its own for each test. Buttons are clicked by
// object path through the UiSystem and keys are queued in Input, so a renamed object in a scene
// breaks these tests.
class SettingsScreenTest : public ::testing::Test {
protected:
    // The screen size is global and outlives the session, so the layout test's last shape would
    // otherwise reach the tests that follow.
    void TearDown() override { Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(0.05, 0.05);
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its next
    // line. The frame afterwards lets the click take effect.
    void tap(const std::string& path) {
        ASSERT_TRUE(engine->world().system<UiSystem>()->click(path)) << path;
        frames(1);
    }
    // Press and release get a frame each, so the game sees the key go down and it is not left held
    // for the next call.
    void key(Key k) {
        Input::queueKey(k, true);
        frames(1);
        Input::queueKey(k, false);
        frames(1);
    }
    // Looked up anew at each call, because the screen is gone after closing and a kept pointer
    // would dangle.
    SettingsScreen* screen() { return SettingsScreen::find(engine->world()); }
    // The path of a row's control on the keys page, in whichever column the row is.
    std::string path(const std::string& rowAndControl) {
        for (const char* column : {"Keys", "Keys2", "Keys3"}) {
            const std::string p = std::string("SettingsScreen/Body/Panel/") + column + "/" + rowAndControl;
            if (engine->world().find(p)) return p;
        }
        // Not a real path: a tap on it fails and names the row that was not found.
        return "(no " + rowAndControl + ")";
    }
    // Returns a message in place of the text when the object or its Text is absent, so a
    // comparison fails readably instead of crashing.
    std::string text(const std::string& path) {
        GameObject* o = engine->world().find(path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "(no text at " + path + ")";
    }
    void menu() {
        engine->scenes().loadScene("MainMenu");
        frames(2);
        tap("Canvas/SettingsButton");
        ASSERT_NE(screen(), nullptr);
    }

    // Must stay above the engine pointer: members are initialised in the order of declaration, and
    // the pointer is taken from the session.
    GameSession game;
    Engine* engine = &game.engine();
};

const std::string kGame = "SettingsScreen/Body/Panel/Sound and window/";
const std::string kPicture = "SettingsScreen/Body/Panel/Picture and stick/";
// The first keys column only; a row that may stand in another column goes through path().
const std::string kKeys = "SettingsScreen/Body/Panel/Keys/";

TEST_F(SettingsScreenTest, EveryChangeIsAppliedAndSavedAtOnce) {
    menu();
    struct Case {
        std::string button;
        Id id;
        int expected;
        const char* shown;
        std::string key;
    };
    // Each row is one press away from the default value. Steps wrap, so "More" on Shadows, which
    // starts on, gives 0.
    const Case cases[] = {
        {kGame + "Full screen/More", Id::Fullscreen, 1, "On", "settings.fullscreen"},
        {kGame + "Window size/More", Id::WindowWidth, 1600, "1600 x 900", "settings.windowWidth"},
        {kGame + "Vsync/Less", Id::Vsync, 0, "Off", "settings.vsync"},
        {kGame + "Frame time/Value", Id::FrameTime, 1, "On", "settings.frameTime"},
        {kPicture + "Shadows/More", Id::Shadows, 0, "Off", "settings.shadows"},
        {kPicture + "Shadow detail/More", Id::ShadowMapSize, 2048, "2048 x 2048", "settings.shadowMapSize"},
        {kPicture + "Level of detail/Less", Id::Detail, 1, "Medium", "settings.detail"},
        {kPicture + "Render scale/Less", Id::RenderScale, 75, "75 %", "settings.renderScale"},
        {kPicture + "Invert stick/More", Id::InvertStick, 1, "On", "settings.invertStick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        tap(c.button);
        EXPECT_EQ(PlayerSettings::get(c.id), c.expected);
        // The fallback of -1 tells a key that was not written from a saved 0, which several cases
        // expect.
        EXPECT_EQ(Prefs::getInt(c.key, -1), c.expected);
        // Cuts off the control's name: ".../Shadows/More" becomes ".../Shadows", the row whose
        // caption is read next.
        const std::string row = c.button.substr(0, c.button.rfind('/'));
        EXPECT_EQ(text(row + "/Value/Caption"), c.shown);
    }
    EXPECT_EQ(PlayerSettings::get(Id::WindowHeight), 900) << "the window's size steps as a pair";

    // The volumes follow their sliders into the mixer.
    auto* music = engine->world().find(kGame + "Music/Slider")->getComponent<Slider>();
    // The slider counts in percent and the mixer in fractions, so 20 becomes 0.2 on the bus.
    music->setValue(20);
    frames(1);
    EXPECT_EQ(PlayerSettings::get(Id::MusicVolume), 20);
    EXPECT_FLOAT_EQ(AudioMix::bus(AudioBus::Music), 0.2f);
    EXPECT_EQ(text(kGame + "Music/Value/Text"), "20 %");
    EXPECT_EQ(Prefs::getInt("settings.musicVolume"), 20);

    tap("SettingsScreen/Body/Panel/Back");
    frames(1);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_TRUE(engine->world().system<UiSystem>()->click("Canvas/SettingsButton")) << "the menu is usable again";
}

TEST_F(SettingsScreenTest, AKeyIsReboundByPressingItAndTheDefaultsComeBack) {
    menu();
    tap("SettingsScreen/Body/Panel/KeysTab");
    EXPECT_EQ(screen()->page(), SettingsScreen::Page::Keys);
    // Rebinding replaces the first key only; "Up" is still there after the change to E.
    EXPECT_EQ(text(kKeys + "Walk forward/Key/Caption"), "W  or  Up");
    tap(kKeys + "Walk forward/Key");
    EXPECT_EQ(screen()->waitingFor(), "walkForward");
    key(Key::F3); // a key no action may have: still waiting
    EXPECT_EQ(screen()->waitingFor(), "walkForward");
    key(Key::E);
    EXPECT_EQ(screen()->waitingFor(), "");
    EXPECT_EQ(KeyBindings::key("walkForward"), Key::E);
    // The saved number is the character code of the lower-case letter, not an index into a list of
    // keys.
    EXPECT_EQ(Prefs::getInt("settings.key.walkForward"), 'e');
    EXPECT_EQ(text(kKeys + "Walk forward/Key/Caption"), "E  or  Up");

    // Escape gives up a wait and does not close the screen; then it closes it.
    tap(kKeys + "Walk back/Key");
    key(Key::Escape);
    EXPECT_EQ(KeyBindings::key("walkBack"), Key::S);
    ASSERT_NE(screen(), nullptr);
    // The reset row's column is not fixed here, so path() searches for it.
    tap(path("All keys/Reset"));
    EXPECT_EQ(KeyBindings::key("walkForward"), Key::W);
    // The reset writes the default back to the preferences, so the old choice cannot return at the
    // next start.
    EXPECT_EQ(Prefs::getInt("settings.key.walkForward"), 'w');
    key(Key::Escape);
    EXPECT_EQ(screen(), nullptr);
}

TEST_F(SettingsScreenTest, ItOpensOverTheRobotMissionsPauseDialogAndTheWayHomeStillLeads) {
    // Level 5 has to be unlocked before the level screen loads, or its button could not be tapped.
    Prefs::setInt("LevelOpen", 5);
    engine->scenes().loadScene("LevelSelect");
    frames(2);
    tap("Canvas/Grid/Level5");
    // Loading takes a varying number of frames. The limit of 200 keeps a load that does not finish
    // from hanging the run; the next tap then fails instead.
    for (int i = 0; i < 200 && engine->scenes().activeSceneName() != "Gameplay"; ++i) frames(1);
    tap("Canvas/SkipButton");
    frames(20);
    tap("Canvas/Briefing/Play");
    tap("Canvas/HUD/Pause");
    tap("Canvas/PauseDialog/Panel/Settings");
    ASSERT_NE(screen(), nullptr);
    EXPECT_FALSE(engine->world().system<UiSystem>()->click("Canvas/PauseDialog/Panel/Home")) << "covered";
    tap("SettingsScreen/Body/Panel/Back");
    frames(1);
    EXPECT_TRUE(CustomContoller::isGamePaused) << "back on the pause dialog";

    tap("Canvas/PauseDialog/Panel/Settings");
    // WayHome starts with the settings screen still open over the pause dialog, so it has to get
    // out of both. If it has not arrived after 400 steps, the failure prints what it took.
    WayHome home(*engine);
    for (int i = 0; i < 400 && !home.arrived(); ++i) {
        home.step();
        frames(1);
    }
    EXPECT_TRUE(home.arrived()) << home.taken();
}

TEST_F(SettingsScreenTest, ItOpensOverAStoryScenesPauseDialog) {
    // One generator writes every story scene's pause dialog: the first stands for them all.
    engine->scenes().loadScene("level1");
    frames(2);
    ASSERT_EQ(engine->scenes().activeSceneName(), "level1");
    // Pauses through the component itself, as the way to the dialog is not what is tested here.
    engine->world().findWithTag("MainCamera")->getComponent<GameDialogs>()->Pause();
    frames(1);
    tap("Canvas/Paused/Panel/Settings");
    ASSERT_NE(screen(), nullptr);
    EXPECT_FALSE(engine->world().system<UiSystem>()->click("Canvas/Paused/Panel/Home")) << "covered";
    tap("SettingsScreen/Body/Panel/Back");
    frames(1);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_TRUE(engine->world().find("Canvas/Paused")->activeSelf()) << "back on the pause dialog";
}

TEST_F(SettingsScreenTest, TheLayoutFitsWideAndTallScreens) {
    for (const auto& [w, h] :
         {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{800, 600}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Set before the menu loads, so both the menu and the settings screen are built for this
        // shape.
        Screen::setSize(w, h);
        engine->scenes().loadScene("MainMenu");
        frames(2);
        for (SettingsScreen::Page page : {SettingsScreen::Page::Game, SettingsScreen::Page::Keys}) {
            SettingsScreen::open(engine->world()).show(page);
            frames(2);
            // Counts the rows that were checked; without it, a page with no columns found would
            // pass.
            int rows = 0;
            for (const char* column : {"Sound and window", "Picture and stick", "Keys", "Keys2", "Keys3"}) {
                GameObject* c = engine->world().find(std::string("SettingsScreen/Body/Panel/") + column);
                // Which columns exist depends on the page, so an absent one is skipped.
                if (!c) continue;
                for (Transform* r : c->transform().children()) {
                    const Rect rect = RectTransform::screenRectOf(*r);
                    EXPECT_GE(rect.min.x, 0) << r->gameObject().name();
                    EXPECT_GE(rect.min.y, 0) << r->gameObject().name();
                    EXPECT_LE(rect.max.x, static_cast<float>(w)) << r->gameObject().name();
                    EXPECT_LE(rect.max.y, static_cast<float>(h)) << r->gameObject().name();
                    ++rows;
                }
            }
            EXPECT_GE(rows, 7);
            const Rect back = RectTransform::screenRectOf(
                engine->world().find("SettingsScreen/Body/Panel/Back")->transform());
            EXPECT_GE(back.min.y, 0);
        }
        screen()->CloseSettings();
        frames(1);
    }
}

TEST(SettingChoices, StepsWrapAndTheWindowSizeStepsAsAPair) {
    // There is no GameSession here, so the test opens the preferences and resets the settings
    // itself, and undoes both at the end.
    Prefs::openInMemory();
    PlayerSettings::reset();
    SettingChoices::step(Id::Detail, 1);
    EXPECT_EQ(PlayerSettings::get(Id::Detail), 0) << "past High comes Low";
    // The volume starts at its top value of 100, so one step up wraps to 0 and one step down
    // returns to 100.
    SettingChoices::step(Id::MasterVolume, 1);
    EXPECT_EQ(PlayerSettings::get(Id::MasterVolume), 0);
    SettingChoices::step(Id::MasterVolume, -1);
    EXPECT_EQ(PlayerSettings::get(Id::MasterVolume), 100);
    SettingChoices::step(Id::RenderScale, 1);
    EXPECT_EQ(SettingChoices::text(Id::RenderScale), "50 %");
    // 1700 x 950 is not among the choices. A step up goes to 1600 x 900, the nearest one, although
    // it is smaller.
    PlayerSettings::set(Id::WindowWidth, 1700);
    PlayerSettings::set(Id::WindowHeight, 950);
    SettingChoices::step(Id::WindowWidth, 1);
    EXPECT_EQ(SettingChoices::text(Id::WindowWidth), "1600 x 900") << "a size off the list steps to the nearest";
    // Stepping the height moves the width as well: 900 goes to 720 and 1600 to 1280.
    SettingChoices::step(Id::WindowHeight, -1);
    EXPECT_EQ(SettingChoices::text(Id::WindowWidth), "1280 x 720");
    PlayerSettings::reset();
    Prefs::close();
}

TEST(SettingsScreenTimed, ItOpensOverTheTimedMissionsPauseDialog) {
    // The timed missions are driven through a fixture with a world of its own, held as a local, so
    // the helpers above do not apply.
    test::TimedFixture t;
    t.open(3);
    t.dialogs->Pause();
    t.frame();
    t.click("Canvas/Paused/Settings");
    t.frame();
    ASSERT_NE(SettingsScreen::find(t.world), nullptr);
    // The pause dialog stays active underneath, so closing the settings returns to it without
    // pausing again.
    EXPECT_TRUE(t.active("Canvas/Paused"));
    SettingsScreen::find(t.world)->CloseSettings();
    t.frame();
    EXPECT_EQ(SettingsScreen::find(t.world), nullptr);
    EXPECT_TRUE(t.active("Canvas/Paused"));
}

} // namespace
} // namespace zk
