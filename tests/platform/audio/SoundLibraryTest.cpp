/*
 * Checks the synthesised sounds, the lookup of clips by name and the mixing of voices. A lookup
 * tries a WAV file in the sound directory first, then the synthesiser, and yields null when
 * neither can supply the name. The directory is a process-wide setting, so the lookup test points
 * it back at the data directory before it ends. The mixer is checked against sample values worked
 * out by hand.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zk {
namespace {

namespace fs = std::filesystem;

TEST(SoundSynthTest, EveryBuiltInSoundIsShortBoundedAndTheSameEachTime) {
    for (std::string_view name : SoundSynth::names()) {
        const auto a = SoundSynth::make(name);
        ASSERT_TRUE(a) << name;
        EXPECT_GT(a->frames(), 0u) << name;
        EXPECT_LE(a->duration(), 2.0f) << name;
        float peak = 0;
        for (float s : a->samples()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.5f) << name << " is nearly silent";
        EXPECT_LE(peak, 1.0f) << name;
        // The samples are compared exactly, so synthesis may not depend on the clock or on an
        // unseeded random source.
        EXPECT_EQ(a->samples(), SoundSynth::make(name)->samples()) << name;
    }
    EXPECT_FALSE(SoundSynth::make("nothing"));

    // The hum loops: the step from its last sample back to its first is no bigger than any other.
    const auto engine = SoundSynth::make("engine");
    // This refers into the clip, so engine has to stay alive while s is used.
    const auto& s = engine->samples();
    float biggestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), biggestStep);
}

TEST(SoundLibraryTest, FilesComeBeforeBuiltInsAndMissesAreLoggedOnce) {
    // The process id keeps test runs that go on at the same time out of each other's directories.
    const fs::path dir = fs::temp_directory_path() / ("zk-sounds-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A length of exactly 100 frames is what shows below that the file was used and not the
    // built-in punch.
    WavFile::save((dir / "punch.wav").string(), AudioClip("punch", std::vector<float>(100, 0.1f)));
    // The temporary stream closes at the end of the statement, so the bad file is complete on disk
    // before the library reads it.
    std::ofstream(dir / "shot.wav") << "not a wave";
    SoundLibrary::setSoundDir(dir.string());

    LogCapture log;
    EXPECT_EQ(SoundLibrary::get(SoundClip{"punch"})->frames(), 100u);
    const auto shot = SoundLibrary::get("shot");
    ASSERT_NE(shot, nullptr) << "a bad file falls back to the built-in sound";
    EXPECT_EQ(shot->samples(), SoundSynth::make("shot")->samples());
    EXPECT_EQ(log.count("shot.wav: not a RIFF/WAVE file"), 1);

    EXPECT_EQ(SoundLibrary::get("humming"), nullptr);
    EXPECT_EQ(SoundLibrary::get("humming"), nullptr);
    EXPECT_EQ(log.count("\"humming\""), 1);
    EXPECT_EQ(SoundLibrary::get("../sounds/punch"), nullptr) << "names never reach outside the sound directory";
    EXPECT_EQ(SoundLibrary::get(SoundClip{}), nullptr);
    // Compares pointers, so both calls must hand out the same clip object and not merely equal
    // samples.
    EXPECT_EQ(SoundLibrary::get("punch"), SoundLibrary::get("punch")) << "cached";

    SoundLibrary::setSoundDir(std::string(ZK_DATA_DIR) + "/sounds");
    fs::remove_all(dir);
}

TEST(AudioMixerTest, MixesVoicesAtTheirVolumesLoopsAndEnds) {
    auto flat = std::make_shared<const AudioClip>("flat", std::vector<float>(4, 0.5f));
    AudioMixer mixer;
    const auto once = mixer.start(flat, 0.5f, false);
    const auto looped = mixer.start(flat, 1.0f, true);
    std::vector<float> out(2 * 6, 0.0f); // six stereo frames
    // Each voice adds sample * voice volume * master volume: 0.5 * 0.5 * 0.5 = 0.125 for the first
    // and 0.5 * 1 * 0.5 = 0.25 for the looping one.
    mixer.mix(out.data(), 6, 2, 0.5f);
    // Frames 0..3: both voices (0.125 + 0.25); 4..5: the looping one alone.
    for (std::size_t f = 0; f < 6; ++f)
        for (std::size_t c = 0; c < 2; ++c) EXPECT_FLOAT_EQ(out[f * 2 + c], f < 4 ? 0.375f : 0.25f) << f;
    EXPECT_FALSE(mixer.isPlaying(once));
    EXPECT_TRUE(mixer.isPlaying(looped));
    mixer.stop(looped);
    EXPECT_EQ(mixer.playingCount(), 0u);

    // A clip at half the output rate is stretched to twice the frames.
    auto slow = std::make_shared<const AudioClip>("slow", std::vector<float>{0.0f, 1.0f}, AudioClip::kSampleRate / 2);
    const auto v = mixer.start(slow, 1.0f, false);
    std::vector<float> mono(4, 0.0f);
    // Output frame 1 falls at clip position 0.5, halfway between samples 0 and 1, and gives 0.5;
    // frame 2 falls on the second sample. Four output frames use up the two-sample clip.
    mixer.mix(mono.data(), 4, 1, 1.0f);
    EXPECT_FLOAT_EQ(mono[1], 0.5f);
    EXPECT_FLOAT_EQ(mono[2], 1.0f);
    EXPECT_FALSE(mixer.isPlaying(v));

    // When every voice is busy the oldest one-shot gives way; looping voices are never taken.
    std::vector<AudioMixer::VoiceId> ids;
    // No earlier voice is playing by now, so these starts fill each slot. Number 5 is the only one
    // that does not loop.
    for (std::size_t i = 0; i < AudioMixer::kMaxVoices; ++i) ids.push_back(mixer.start(flat, 1, i != 5));
    // This takes the slot of voice 5 and loops itself, which leaves the next start nothing to
    // displace; it gets 0, the id that stands for no voice.
    const auto extra = mixer.start(flat, 1, true);
    EXPECT_NE(extra, 0u);
    EXPECT_FALSE(mixer.isPlaying(ids[5]));
    EXPECT_TRUE(mixer.isPlaying(ids[0]));
    EXPECT_EQ(mixer.start(flat, 1, false), 0u) << "only looping voices left to take";
}

} // namespace
} // namespace zk
