#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/audio/AudioMix.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

// The engine applies the volumes as they change, and turns the window's keys into settings in
// the frame, where a replay of the keys changes them too.
TEST(EngineSettings, VolumesGoToTheMixerAndTheWindowsKeysAreSettings) {
    using Id = PlayerSettings::Id;
    Prefs::openInMemory();
    PlayerSettings::reset();
    {
        Options o;
        o.headless = true;
        Engine engine(o);
        PlayerSettings::set(Id::MasterVolume, 80);
        PlayerSettings::set(Id::MusicVolume, 50);
        PlayerSettings::set(Id::EffectsVolume, 25);
        EXPECT_FLOAT_EQ(AudioMix::master(), 0.8f);
        EXPECT_FLOAT_EQ(AudioMix::bus(AudioBus::Music), 0.5f);
        EXPECT_FLOAT_EQ(AudioMix::bus(AudioBus::Effects), 0.25f);
        for (Key k : {Key::F3, Key::F11}) {
            Input::queueKey(k, true);
            Input::queueKey(k, false);
        }
        engine.frame(1.0 / 60, 1.0 / 60);
        EXPECT_TRUE(PlayerSettings::on(Id::FrameTime));
        EXPECT_TRUE(PlayerSettings::on(Id::Fullscreen));
        EXPECT_EQ(Prefs::getInt("settings.fullscreen"), 1);
    }
    PlayerSettings::reset();
    Engine::applyVolumes();
    Prefs::close();
    EXPECT_FLOAT_EQ(AudioMix::master(), 1.0f);
}

} // namespace
} // namespace zk
