// The music and the player's volumes: a loop on a bus of its own that outlives the scene, and
// the master, music and effects volumes as the mixer applies them.
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MusicSynth.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zk {
namespace {

// The volumes are static and would carry over into the next test. Setting them to 1 at both ends
// gives each test a known start and restores them even when an ASSERT leaves the test early.
struct Volumes {
    Volumes() { set(1, 1, 1); }
    ~Volumes() { set(1, 1, 1); }
    static void set(float master, float music, float effects) {
        AudioMix::setMaster(master);
        AudioMix::setBus(AudioBus::Music, music);
        AudioMix::setBus(AudioBus::Effects, effects);
    }
};

// Every sample has the same value, so the mixed output is simply the sum of each clip's value
// times its gain, wherever playback has got to.
std::shared_ptr<const AudioClip> constant(float v) {
    return std::make_shared<const AudioClip>("c", std::vector<float>(64, v));
}

TEST(Music, EachBusIsMixedUnderItsOwnVolumeAndAllUnderTheMaster) {
    Volumes guard;
    AudioMixer mixer;
    // The two levels differ, so the output shows which bus was heard: 0.5 is music alone, 0.25
    // effects alone, 0.75 both.
    mixer.start(constant(0.5f), 1, true, AudioBus::Music);
    mixer.start(constant(0.25f), 1, true, AudioBus::Effects);
    struct Case {
        float master, music, effects, expected;
    };
    // With the master at 0.5 the sum is 0.5 * (0.5 + 0.25) = 0.375. The last case goes out of
    // range: 2 counts as 1 and -1 as 0, which leaves 0.25 * 0.5 = 0.125.
    for (const Case c : {Case{1, 1, 1, 0.75f}, Case{1, 0, 1, 0.25f}, Case{1, 1, 0, 0.5f}, Case{0.5f, 1, 1, 0.375f},
                         Case{0, 1, 1, 0}, Case{2, -1, 0.5f, 0.125f}}) {
        Volumes::set(c.master, c.music, c.effects);
        float out[2] = {0, 0};
        // The effects gain comes before the music gain. Both have the same type, so swapping them
        // would still compile.
        mixer.mix(out, 1, 2, AudioMix::gain(AudioBus::Effects), AudioMix::gain(AudioBus::Music));
        EXPECT_FLOAT_EQ(out[0], c.expected) << c.master << " " << c.music << " " << c.effects;
    }
    AudioListener::setVolume(0);
    EXPECT_EQ(AudioMix::gain(AudioBus::Music), 0) << "the game's own mute still holds";
    // The guard does not cover the listener's volume, so it is put back by hand.
    AudioListener::setVolume(1);
}

TEST(Music, OneLoopPlaysOnAcrossSceneClearsUntilAnotherIsAskedFor) {
    Volumes guard;
    AudioSystem audio{AudioSystem::Backend::Recording};
    World world;
    world.addSystem(&audio);
    AudioSource* src = world.createObject("robot").addComponent<AudioSource>();
    src->clip.name = "engine";
    src->loop = true;
    src->play();
    ASSERT_TRUE(src->isPlaying());

    // Set before the music starts, because the check below reads the volume recorded with the
    // play.
    AudioMix::setBus(AudioBus::Music, 0.5f);
    audio.playMusic(std::string(MusicSynth::kMenu));
    audio.playMusic(std::string(MusicSynth::kMenu));
    const auto& played = audio.recording()->played();
    ASSERT_EQ(played.back().clip, MusicSynth::kMenu);
    EXPECT_EQ(played.back().bus, AudioBus::Music);
    EXPECT_TRUE(played.back().loop);
    EXPECT_FLOAT_EQ(played.back().masterVolume, 0.5f);
    EXPECT_EQ(audio.recording()->count(MusicSynth::kMenu), 1) << "asking again changes nothing";

    world.clear();
    EXPECT_EQ(audio.music(), MusicSynth::kMenu) << "the scene's sounds stop, the music goes on";
    audio.playMusic(std::string(MusicSynth::kPlay));
    EXPECT_EQ(audio.music(), MusicSynth::kPlay);
    audio.playMusic("");
    EXPECT_EQ(audio.music(), "");
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST(Music, BothLoopsAreMadeInCodeAndLoopWithoutASeam) {
    struct Case {
        std::string_view name;
        float beats, bpm;
    };
    // The expected length is beats * 60 / bpm: 32 beats last about 20.87 seconds at 92 bpm and 15
    // seconds at 128.
    for (const Case c : {Case{MusicSynth::kMenu, 32, 92}, Case{MusicSynth::kPlay, 32, 128}}) {
        SCOPED_TRACE(std::string(c.name));
        const auto clip = MusicSynth::make(c.name);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->duration(), c.beats * 60 / c.bpm, 0.01);
        const std::vector<float>& s = clip->samples();
        float peak = 0, biggestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            peak = std::max(peak, std::fabs(s[i]));
            // The largest jump between neighbouring samples is the yardstick for the seam: a
            // bigger jump from the last sample to the first could be heard as a click.
            biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
        }
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 0.8f + 1e-4f);
        // Across the loop's end the signal moves no more than it does anywhere inside.
        EXPECT_LE(std::fabs(s.front() - s.back()), biggestStep);
        EXPECT_EQ(MusicSynth::make(c.name)->samples(), s) << "the same on every run";
    }
    // A name that is not one of the music loops gives no clip, even though a scene sound may use
    // it.
    EXPECT_FALSE(MusicSynth::make("engine"));
}

} // namespace
} // namespace zk
