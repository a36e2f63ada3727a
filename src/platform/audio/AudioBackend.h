#pragma once
// Where the sounds go: a device (SdlAudioBackend) or a log of what would have played
// (RecordingAudioBackend). AudioSystem owns one and is its only caller, on the game thread.
// The listener's master volume and pause flag (AudioListener) and the player's volumes
// (AudioMix) are read by the back end itself, so that they take effect on sounds already playing.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace zk {

class AudioBackend {
public:
    using VoiceId = std::uint32_t; // 0 is no voice

    struct PlayRequest {
        std::string_view clipName;
        std::shared_ptr<const AudioClip> clip; // nullptr when the name resolved to nothing
        std::string_view source;               // the playing object's name
        float volume = 1;
        bool loop = false;
        AudioBus bus = AudioBus::Effects;
    };

    virtual ~AudioBackend() = default;
    // 0 when nothing sounds (no clip, or every voice busy).
    virtual VoiceId play(const PlayRequest& request) = 0;
    virtual void stop(VoiceId id) = 0;
    virtual void stopAll() = 0;
    virtual void setVolume(VoiceId id, float volume) = 0;
    virtual bool isPlaying(VoiceId id) const = 0;
    // Once a frame with the unscaled frame time: sounds go on while the game's clock is stopped.
    virtual void update(float unscaledDt) = 0;
    virtual const char* name() const = 0;
};

} // namespace zk
