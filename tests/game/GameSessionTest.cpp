// The game's in-process session: what it leaves behind when it ends is what the next one, and
// the next test in the same process, starts from.
#include "frontend/excavatorselectionscript.h"
#include "game/GameSession.h"
#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace zk {
namespace {

namespace fs = std::filesystem;

const GameSession::Setup kBare{.settings = false, .engine = false};

TEST(GameSession, ItsOwnDirectoryGoesWithItAGivenOneKeepsTheProgress) {
    std::string own;
    {
        GameSession game(kBare);
        own = game.dataDir();
        EXPECT_TRUE(fs::is_directory(own));
        EXPECT_THROW(GameSession second(kBare), std::logic_error);
        Prefs::setInt("LevelOpen", 3);
        EXPECT_EQ(Prefs::getInt("LevelOpen"), 3) << "the refused second session left the first alone";
    }
    EXPECT_FALSE(fs::exists(own));

    const std::string given = GameSession::makeTempDir("zk-session-test");
    for (int expected : {0, 4}) {
        GameSession::Setup s = kBare;
        s.dataDir = given;
        GameSession game(s);
        EXPECT_EQ(Prefs::getInt("LevelOpen"), expected);
        Prefs::setInt("LevelOpen", 4);
    }
    EXPECT_TRUE(fs::is_directory(given));
    fs::remove_all(given);
}

// A test that quits, pauses, switches to Android, resizes the screen or picks a robot leaves
// none of it to the next.
TEST(GameSession, TheNextSessionStartsAsANewProcessDoes) {
    {
        GameSession::Setup s = kBare;
        s.platform = Platform::Android;
        GameSession game(s);
        EXPECT_EQ(Input::platform(), Platform::Android);
        Application::quit();
        Time::setTimeScale(0);
        Screen::setSize(2400, 1080);
        AndroidBridge::openUrl("https://example.com/");
        excavatorselectionscript::robot = 4;
    }
    EXPECT_EQ(Input::platform(), Platform::Desktop);
    EXPECT_FALSE(Application::isQuitRequested());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Screen::width(), Screen::kReferenceWidth);
    EXPECT_TRUE(AndroidBridge::requests().empty());
    GameSession next(kBare);
    EXPECT_EQ(excavatorselectionscript::robot, 1);
    EXPECT_TRUE(AndroidBridge::isRecording());
}

} // namespace
} // namespace zk
