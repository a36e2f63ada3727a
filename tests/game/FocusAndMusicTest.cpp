// What the desktop adds around play: a mission pauses when the window loses the player, and the
// music follows the screens.
#include "game/FocusPause.h"
#include "game/GameMusic.h"
#include "game/GameSession.h"
#include "mission/CustomContoller.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MusicSynth.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

// Each test owns a whole GameSession and steps its engine by hand, so scene changes, clicks and
// focus changes play out over the frames that seconds() and tap() run, not over wall-clock time.
// SetUp attaches the music and the focus pause to that engine before a scene is loaded.
class FocusAndMusic : public ::testing::Test {
protected:
    void SetUp() override {
        GameMusic::attach(*engine);
        FocusPause::attach(*engine);
    }
    // Runs fixed frames of 0.05 s. The added half rounds to the nearest frame instead of cutting
    // off: 0.15 gives 3 frames, 0.05 gives 1, and anything under 0.025 gives none.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 20 + 0.5); ++i) engine->frame(0.05, 0.05);
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The one frame after
    // the click lets the engine act on it before the caller looks.
    void tap(const char* path) {
        ASSERT_TRUE(engine->world().system<UiSystem>()->click(path)) << path;
        seconds(0.05);
    }
    // False both for an object that is hidden, itself or through a parent, and for one that does
    // not exist.
    bool active(const char* path) {
        GameObject* o = engine->world().findIncludingInactive(path);
        return o && o->activeInHierarchy();
    }
    std::string music() { return engine->world().system<AudioSystem>()->music(); }
    void startLevel5() {
        Prefs::setInt("LevelOpen", 5);
        engine->scenes().loadScene("LevelSelect");
        seconds(0.1);
        tap("Canvas/Grid/Level5");
        // Waits at most 200 frames, 10 s of game time, so a scene that never comes fails the check
        // below instead of hanging.
        for (int i = 0; i < 200 && engine->scenes().activeSceneName() != "Gameplay"; ++i) seconds(0.05);
        ASSERT_EQ(engine->scenes().activeSceneName(), "Gameplay");
        tap("Canvas/SkipButton");
        seconds(1);
        tap("Canvas/Briefing/Play");
        seconds(1);
    }

    GameSession game;
    // Must stay declared after game, since members are initialised in order and this points into
    // it.
    Engine* engine = &game.engine();
};

TEST_F(FocusAndMusic, LosingTheFocusInAMissionPausesItAndThePauseDialogIsUpOnReturn) {
    startLevel5();
    ASSERT_FALSE(CustomContoller::isGamePaused);
    Application::setFocused(false);
    seconds(0.15);
    EXPECT_TRUE(CustomContoller::isGamePaused);
    EXPECT_TRUE(active("Canvas/PauseDialog"));
    EXPECT_LT(Time::timeScale(), 0.001f);
    Application::setFocused(true);
    seconds(1);
    EXPECT_TRUE(active("Canvas/PauseDialog")) << "coming back finds the game paused";

    // Lost again with the dialog up: no second press (which would find no pause button anyway).
    Application::setFocused(false);
    seconds(0.5);
    EXPECT_TRUE(CustomContoller::isGamePaused);
    Application::setFocused(true);
    tap("Canvas/PauseDialog/Panel/Resume");
    EXPECT_FALSE(CustomContoller::isGamePaused);
}

TEST_F(FocusAndMusic, LosingTheFocusOffAMissionChangesNothing) {
    engine->scenes().loadScene("MainMenu");
    seconds(0.5);
    Application::setFocused(false);
    seconds(0.5);
    Application::setFocused(true);
    EXPECT_EQ(engine->scenes().activeSceneName(), "MainMenu");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(FocusAndMusic, TheMenusHaveTheirLoopAndMissionsTheirs) {
    for (const char* menu : {"MainMenu", "Garage", "LevelSelect", "StorySelect", "NumberedSelect"}) {
        engine->scenes().loadScene(menu);
        seconds(0.1);
        EXPECT_EQ(music(), MusicSynth::kMenu) << menu;
    }
    startLevel5();
    EXPECT_EQ(music(), MusicSynth::kPlay);
    tap("Canvas/HUD/Pause");
    tap("Canvas/PauseDialog/Panel/Home");
    // Leaving the mission may take several frames; the wait gives up after 100, 5 s of game time.
    for (int i = 0; i < 100 && engine->scenes().activeSceneName() != "MainMenu"; ++i) seconds(0.05);
    EXPECT_EQ(music(), MusicSynth::kMenu);
}

} // namespace
} // namespace zk
