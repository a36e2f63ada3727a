#pragma once
// The voices that are sounding and how they add up: a fixed table of voices, each a shared clip
// with a play position, a volume and a loop flag, mixed into an interleaved float buffer.
// Back ends own one. It does no locking of its own: the SDL back end calls mix() on the audio
// thread and everything else on the game thread, under its lock.
//
// Nothing here allocates or frees after construction, on any thread: a finished voice keeps its
// clip until the slot is reused or stopped from the game thread, so clip memory is never released
// on the audio thread.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace zk {

class AudioMixer {
public:
    using VoiceId = std::uint32_t; // 0 is no voice
    static constexpr std::size_t kMaxVoices = 48;

    explicit AudioMixer(int outputRate = AudioClip::kSampleRate);

    // With every slot busy, the one-shot that has played longest gives way; a table full of
    // looping voices refuses the new one (0).
    VoiceId start(std::shared_ptr<const AudioClip> clip, float volume, bool loop, AudioBus bus = AudioBus::Effects);
    void stop(VoiceId id);
    void stopAll();
    void setVolume(VoiceId id, float volume);
    bool isPlaying(VoiceId id) const;
    std::size_t playingCount() const;

    // Adds `frames` frames of `channels` interleaved channels to `out` (the same mono signal in
    // each), the effects' voices times `effects` and the music's times `music`, and moves the
    // voices on.
    void mix(float* out, std::size_t frames, int channels, float effects, float music);
    void mix(float* out, std::size_t frames, int channels, float master) { mix(out, frames, channels, master, master); }
    // Moves the voices on as if `frames` frames had been mixed.
    void skip(std::size_t frames);

    int outputRate() const { return outputRate_; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceId id = 0;
        double position = 0; // in clip frames
        double step = 1;     // clip frames a output frame
        float volume = 1;
        bool loop = false;
        bool playing = false;
        AudioBus bus = AudioBus::Effects;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void advance(Voice& v, std::size_t frames);

    std::array<Voice, kMaxVoices> voices_{};
    VoiceId nextId_ = 1;
    int outputRate_;
};

} // namespace zk
