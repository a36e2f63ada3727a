/*
 * Runs the SDL backend on SDL's dummy driver, then asks for a driver that does not exist to see
 * the audio system fall back to recording. Both tests choose the driver through an environment
 * variable, which has to be set before the device is opened and is put back when the test ends.
 */
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace zk {
namespace {

// Sets an environment variable for the length of a test.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may not survive the setenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SdlAudioBackendTest, MixesOnTheDeviceThread) {
    // SDL's dummy driver consumes audio in real time without hardware, so the real callback runs.
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    std::string why;
    auto sdl = SdlAudioBackend::open(&why);
    ASSERT_NE(sdl, nullptr) << why;
    EXPECT_EQ(sdl->driver(), "dummy");
    auto click = std::make_shared<const AudioClip>(*SoundSynth::make("click"));
    AudioBackend::PlayRequest r;
    r.clipName = "click";
    r.clip = click;
    const auto voice = sdl->play(r);
    ASSERT_NE(voice, 0u);
    // The voice ends on the device's own thread, so the test polls, with a deadline that turns a
    // stalled device into a failure instead of a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sdl->isPlaying(voice) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(sdl->isPlaying(voice)) << "the device never consumed the click";
    r.clip = nullptr;
    EXPECT_EQ(sdl->play(r), 0u) << "nothing to play";
}

TEST(SdlAudioBackendTest, WithoutADeviceTheSystemRecordsAndSaysSoOnce) {
    EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    AudioSystem audio(AudioSystem::Backend::Sdl);
    ASSERT_NE(audio.recording(), nullptr);
    EXPECT_STREQ(audio.backend().name(), "recording");
    // Falling back counts as normal: one info line, no warning or error.
    EXPECT_EQ(log.count(LogLevel::Info), 1);
    EXPECT_EQ(log.count(LogLevel::Error) + log.count(LogLevel::Warning), 0);
}

} // namespace
} // namespace zk
