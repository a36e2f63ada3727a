/*
 * Checks how player settings are constrained, saved, read back and announced, working on a real
 * preference store in a temporary directory. PlayerSettings, KeyBindings and Prefs are used
 * through static calls, so the fixture clears their state around each test. Tests change values
 * through PlayerSettings, or plant raw ones in Prefs, and then restart to see what loading makes
 * of them. The two routes treat a bad value differently: a set moves it to the nearest allowed
 * one, while a load drops it for the default and warns.
 */
#include "platform/prefs/PlayerSettings.h"

#include "platform/core/Log.h"
#include "platform/input/KeyBindings.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace zk {
namespace {

using Id = PlayerSettings::Id;

class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's store.
        // Tests within one process share the path, so it is emptied before each.
        dir_ = (std::filesystem::temp_directory_path() / ("zk-player-settings-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir_);
        Prefs::open(dir_);
        KeyBindings::reset();
        PlayerSettings::reset();
    }
    void TearDown() override {
        // The store is closed before its directory is deleted, so it is not left open on files
        // that are gone.
        Prefs::close();
        std::filesystem::remove_all(dir_);
        KeyBindings::reset();
        PlayerSettings::reset();
    }
    // As a new run: the store closed and opened again, the settings read back.
    void restart() {
        // Closing and resetting come first so that only what reached the store can survive. The
        // load must follow the open, because it reads from Prefs.
        Prefs::close();
        PlayerSettings::reset();
        Prefs::open(dir_);
        PlayerSettings::load();
    }
    std::string dir_;
};

TEST_F(PlayerSettingsTest, TheTableListsEverySettingInOrderUnderKeysOfItsOwn) {
    ASSERT_EQ(PlayerSettings::definitions().size(), static_cast<std::size_t>(Id::Count));
    for (std::size_t i = 0; i < PlayerSettings::definitions().size(); ++i) {
        const auto& s = PlayerSettings::definitions()[i];
        // Each id equals its row number, so the table can be indexed by id.
        EXPECT_EQ(static_cast<std::size_t>(s.id), i);
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(std::string(s.key).rfind("settings.", 0), 0u) << s.key;
        // A default that its own constraint would alter could not serve as the fallback for bad
        // stored values.
        EXPECT_EQ(PlayerSettings::constrain(s.id, s.defaultValue), s.defaultValue) << s.key;
    }
}

TEST_F(PlayerSettingsTest, ChangesAreSavedAndReadBackAtStart) {
    PlayerSettings::set(Id::MusicVolume, 25);
    PlayerSettings::set(Id::Shadows, 0);
    PlayerSettings::set(Id::ShadowMapSize, 2048);
    PlayerSettings::set(Id::WindowWidth, 1600);
    ASSERT_TRUE(PlayerSettings::rebindKey("walkForward", Key::E));
    // The value is in the store as soon as it is set, before any restart.
    EXPECT_EQ(Prefs::getInt("settings.musicVolume"), 25);
    restart();
    EXPECT_EQ(PlayerSettings::get(Id::MusicVolume), 25);
    EXPECT_FALSE(PlayerSettings::on(Id::Shadows));
    EXPECT_EQ(PlayerSettings::get(Id::ShadowMapSize), 2048);
    EXPECT_EQ(PlayerSettings::get(Id::WindowWidth), 1600);
    EXPECT_EQ(PlayerSettings::get(Id::MasterVolume), 100) << "never changed: its default";
    EXPECT_EQ(KeyBindings::key("walkForward"), Key::E);
    // Going back to the default keys has to be saved too, or the restart would bring back E.
    PlayerSettings::resetKeys();
    restart();
    EXPECT_EQ(KeyBindings::key("walkForward"), Key::W);
}

TEST_F(PlayerSettingsTest, ADamagedOrOutOfRangeValueFallsBackToItsDefaultAndSaysSo) {
    struct Case {
        const char* key;
        int stored;
        Id id;
        int expected;
    };
    // Fallback is not clamping: -1 for the music volume gives 60, while a clamp would give the low
    // end of a range that also accepts 25. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int.
    const Case cases[] = {
        {"settings.masterVolume", 101, Id::MasterVolume, 100},
        {"settings.musicVolume", -1, Id::MusicVolume, 60},
        {"settings.effectsVolume", 40, Id::EffectsVolume, 40}, // in range: kept
        {"settings.fullscreen", 2, Id::Fullscreen, 0},
        {"settings.windowWidth", 100000, Id::WindowWidth, 1280},
        {"settings.shadowMapSize", 1000, Id::ShadowMapSize, 1024}, // not one of the sizes
        {"settings.detail", -2147483647 - 1, Id::Detail, 2},
        {"settings.renderScale", 60, Id::RenderScale, 100},
        {"settings.vsync", 0, Id::Vsync, 0},
    };
    // Written straight to the store, since PlayerSettings::set would bring the values into range
    // first.
    for (const Case& c : cases) Prefs::setInt(c.key, c.stored);
    Prefs::setInt("settings.key.walkForward", 27); // not a key
    Prefs::setInt("settings.key.walkBack", 1001);  // Escape: not bindable
    // A letter key is stored as its lowercase character code, so 'e' reads back as Key::E.
    Prefs::setInt("settings.key.turnLeft", 'e');   // fine
    // Capturing starts before the restart because the warnings come from the load.
    LogCapture log;
    restart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerSettings::get(c.id), c.expected);
        const bool warned = log.contains(std::string("\"") + c.key + "\" holds " + std::to_string(c.stored));
        // A warning appears exactly when the stored value was replaced; the two valid rows must
        // stay silent.
        EXPECT_EQ(warned, c.expected != c.stored);
    }
    EXPECT_EQ(KeyBindings::key("walkForward"), Key::W);
    EXPECT_EQ(KeyBindings::key("walkBack"), Key::S);
    EXPECT_EQ(KeyBindings::key("turnLeft"), Key::E);
    EXPECT_TRUE(log.contains("\"settings.key.walkForward\" holds 27"));
    EXPECT_TRUE(log.contains("\"settings.key.walkBack\" holds 1001"));
    // Seven of the nine rows are replaced, and two of the three key bindings are refused: 7 + 2 =
    // 9.
    EXPECT_EQ(log.count(LogLevel::Warning), 9);
}

TEST_F(PlayerSettingsTest, ASetIsBroughtIntoRangeAndToldToTheListeners) {
    std::vector<Id> told;
    const int id = PlayerSettings::listen([&](Id which) { told.push_back(which); });
    // 150 becomes 100, which is already the current value, so no listener is called.
    PlayerSettings::set(Id::MasterVolume, 150);
    EXPECT_EQ(PlayerSettings::get(Id::MasterVolume), 100);
    PlayerSettings::set(Id::ShadowMapSize, 3000);
    EXPECT_EQ(PlayerSettings::get(Id::ShadowMapSize), 2048) << "the nearest size";
    PlayerSettings::set(Id::RenderScale, 10);
    EXPECT_EQ(PlayerSettings::get(Id::RenderScale), 50);
    EXPECT_EQ(told, (std::vector<Id>{Id::ShadowMapSize, Id::RenderScale})) << "the volume did not change";
    PlayerSettings::rebindKey("flyUp", Key::E);
    // A key binding has no setting id of its own, so its change is announced as Id::Count.
    EXPECT_EQ(told.back(), Id::Count);
    // The listener holds a reference to a local vector, so it has to be removed before the test
    // returns.
    PlayerSettings::unlisten(id);
    PlayerSettings::set(Id::Detail, 0);
    // Detail really changes here, from its default 2 to 0, so a count still at three shows that
    // the listener is gone.
    EXPECT_EQ(told.size(), 3u);
}

TEST_F(PlayerSettingsTest, ASettingForThisRunIsToldButNotSaved) {
    int told = 0;
    const int id = PlayerSettings::listen([&](Id) { ++told; });
    PlayerSettings::setForThisRun(Id::Fullscreen, 1);
    EXPECT_TRUE(PlayerSettings::on(Id::Fullscreen));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(Prefs::hasKey("settings.fullscreen"));
    PlayerSettings::set(Id::Fullscreen, 0); // F11: now it is the player's choice, and kept
    // The fallback of -1 tells a stored 0 from a missing key. 0 is also the default, so this shows
    // that a set saves default values too.
    EXPECT_EQ(Prefs::getInt("settings.fullscreen", -1), 0);
    PlayerSettings::unlisten(id);
    restart();
    EXPECT_FALSE(PlayerSettings::on(Id::Fullscreen));
}

TEST_F(PlayerSettingsTest, TheStickIsTurnedOverWhenAsked) {
    EXPECT_EQ(PlayerSettings::stickAsSet({0.5f, 0.8f}), Vec2(0.5f, 0.8f));
    PlayerSettings::set(Id::InvertStick, 1);
    EXPECT_EQ(PlayerSettings::stickAsSet({0.5f, 0.8f}), Vec2(0.5f, -0.8f));
}

} // namespace
} // namespace zk
