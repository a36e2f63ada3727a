#pragma once
// The back end of headless runs and tests (and of a window without an audio device): it mixes
// nothing and keeps a list of the sounds asked for, with the game time and frame of each
// request. The list holds the latest kKept at least: past twice that many the oldest kKept go
// at once, so a long run's memory stays bounded. Voices still run their course in unscaled time
// (and stop for the listener's pause), so isPlaying answers as it would with a device.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct PlayedSound {
    std::string clip;
    std::string source;
    float volume = 1;       // the source's volume times the one-shot's scale
    float masterVolume = 1; // what its bus is multiplied by at that moment (AudioMix::gain)
    bool loop = false;
    bool found = true;      // false when the name resolved to no sound
    float time = 0;         // Time::time()
    std::int64_t frame = 0; // Time::frameCount()
    AudioBus bus = AudioBus::Effects;
};

class RecordingAudioBackend final : public AudioBackend {
public:
    static constexpr std::size_t kKept = 1024;

    VoiceId play(const PlayRequest& request) override;
    void stop(VoiceId id) override { mixer_.stop(id); }
    void stopAll() override { mixer_.stopAll(); }
    void setVolume(VoiceId id, float volume) override { mixer_.setVolume(id, volume); }
    bool isPlaying(VoiceId id) const override { return mixer_.isPlaying(id); }
    void update(float unscaledDt) override;
    const char* name() const override { return "recording"; }

    // Oldest first.
    const std::vector<PlayedSound>& played() const { return played_; }
    // Among those kept.
    int count(std::string_view clip) const;
    void clear() { played_.clear(); }

private:
    AudioMixer mixer_;
    std::vector<PlayedSound> played_;
    double pendingFrames_ = 0;
};

} // namespace zk
