/*
 * Drives an audio source through a small world and checks what reaches a backend that records each
 * sound instead of playing it. The fixture hooks the audio system into the world and gives one
 * object a source; the tests then step the world in fixed increments and read the recording back.
 * Master volume, listener pause and the clock are static state shared by the whole process, so
 * they are reset around each test. The last test feeds the recording backend directly, without a
 * world, to check its bounded history.
 */
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace zk {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first test expects exact frame and time values, so the clock must start from zero.
        Time::reset();
        AudioListener::setVolume(1);
        AudioListener::setPaused(false);
        world.addSystem(&audio);
        robot = &world.createObject("robot");
        source = robot->addComponent<AudioSource>();
    }
    void TearDown() override {
        // A test that mutes or pauses the listener and then fails part way would otherwise leave
        // that setting to whatever runs next.
        AudioListener::setVolume(1);
        AudioListener::setPaused(false);
    }
    const std::vector<PlayedSound>& played() { return audio.recording()->played(); }
    void run(int frames, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) world.step(dt);
    }

    // Declared before the world so that it outlives it.
    AudioSystem audio{AudioSystem::Backend::Recording};
    World world;
    GameObject* robot = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, TheRecordingSeesAOneShotWithItsNameTimeAndVolume) {
    ASSERT_NE(audio.recording(), nullptr);
    // Three steps of 0.02 s put the clock at 0.06 s and the frame counter at 3.
    run(3);
    source->volume = 0.8f;
    // The recorded volume is the source's volume times the one-shot's own scale: 0.8 * 0.5 = 0.4.
    // The master volume is kept in a separate field.
    source->playOneShot(SoundClip{"punch"}, 0.5f);
    ASSERT_EQ(played().size(), 1u);
    const PlayedSound& p = played()[0];
    EXPECT_EQ(p.clip, "punch");
    EXPECT_EQ(p.source, "robot");
    EXPECT_FLOAT_EQ(p.volume, 0.4f);
    EXPECT_FLOAT_EQ(p.masterVolume, 1);
    EXPECT_NEAR(p.time, 0.06f, 1e-5f);
    EXPECT_EQ(p.frame, 3);
    EXPECT_TRUE(p.found);
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the main voice";

    AudioListener::setVolume(0); // the game's mute
    // A muted one-shot is still recorded, with a master volume of 0, so muting does not hide it
    // from the count.
    source->playOneShot(SoundClip{"shot"});
    EXPECT_FLOAT_EQ(played().back().masterVolume, 0);
    EXPECT_EQ(audio.recording()->count("shot"), 1);
}

TEST_F(AudioSourceTest, NothingPlaysFromADisabledSourceOrAnInactiveObject) {
    source->clip = SoundClip{"engine"};
    source->setEnabled(false);
    source->play();
    source->playOneShot(SoundClip{"click"});
    EXPECT_FALSE(source->isPlaying());

    source->setEnabled(true);
    robot->setActive(false);
    source->play();
    source->playOneShot(SoundClip{"click"});
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(played().empty());

    // And a sound that is playing stops when its object goes inactive or the source is disabled.
    robot->setActive(true);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    robot->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    robot->setActive(true);
    source->play();
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MainVoiceRunsItsCourseLoopsAndStops) {
    source->clip = SoundClip{"click"}; // 30 ms
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // After one 20 ms step the 30 ms click has 10 ms left; the second step takes it to 40 ms, past
    // its end.
    run(1);
    EXPECT_TRUE(source->isPlaying());
    run(1);
    EXPECT_FALSE(source->isPlaying());

    source->clip = SoundClip{"engine"};
    source->loop = true;
    source->play();
    Time::setTimeScale(0); // sounds go on in unscaled time, as they do while the game is paused
    // These steps add up to 3 s of unscaled time. Built-in sounds last at most 2 s, so a built-in
    // engine clip that is still playing must have looped.
    run(150);
    Time::setTimeScale(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(played().back().loop);
    source->stop();
    EXPECT_FALSE(source->isPlaying());

    // The listener's pause holds sounds where they are.
    source->loop = false;
    source->clip = SoundClip{"click"};
    source->play();
    AudioListener::setPaused(true);
    // Ten steps are 0.2 s, far longer than the click, so only the pause can keep it playing. The
    // two steps afterwards give it the 40 ms it needs to end.
    run(10);
    EXPECT_TRUE(source->isPlaying());
    AudioListener::setPaused(false);
    run(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndUnknownClips) {
    // Within a construction batch awake waits for endConstruction, so the clip, loop and
    // playOnAwake values set after addComponent are in place when the source wakes.
    world.beginConstruction();
    GameObject& car = world.createObject("car");
    auto* hum = car.addComponent<AudioSource>();
    hum->clip = SoundClip{"engine"};
    hum->loop = true;
    hum->playOnAwake = true;
    world.endConstruction();
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_EQ(played().back().source, "car");

    LogCapture log;
    // Asked for twice, the unknown clip is recorded twice but logged once.
    source->playOneShot(SoundClip{"no-such-sound"});
    source->playOneShot(SoundClip{"no-such-sound"});
    // Recorded so headless runs can see what was asked for, but it plays nothing.
    EXPECT_EQ(audio.recording()->count("no-such-sound"), 2);
    EXPECT_FALSE(played().back().found);
    EXPECT_EQ(log.count("no-such-sound"), 1);
}

// A long run keeps a bounded list: the latest sounds, in order, and none of the oldest.
TEST(RecordingAudioBackendTest, KeepsTheLatestSoundsInOrderAndDropsTheOldest) {
    RecordingAudioBackend b;
    // Runs several times past the limit and ends off a multiple of kKept, so the kept window does
    // not start on a round boundary.
    const std::size_t n = 5 * RecordingAudioBackend::kKept + 7;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < n; ++i) names.push_back(fmt::format("s{}", i));
    for (const std::string& name : names) b.play({name, nullptr, "gun"});
    const std::vector<PlayedSound>& kept = b.played();
    // The size may lie between one and two times kKept, which leaves the backend free to trim in
    // batches rather than on each play.
    ASSERT_GE(kept.size(), RecordingAudioBackend::kKept);
    ASSERT_LE(kept.size(), 2 * RecordingAudioBackend::kKept);
    // The kept sounds must be the tail of the input: had 10 of 17 been kept, kept[0] would be s7.
    for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i].clip, names[n - kept.size() + i]);
    EXPECT_EQ(b.count("s0"), 0);
    EXPECT_EQ(b.count(names.back()), 1);
}

} // namespace
} // namespace zk
