#pragma once
// Plays sounds from its object: one main voice (clip, loop; play/stop/isPlaying) and any number
// of one-shots on top. Nothing plays while the source is disabled or its object inactive, nor
// without an AudioSystem in the world. Disabling the source, deactivating or destroying its
// object stops everything it plays. The main voice follows `volume` while it plays (an engine
// hum that swells with speed).
#include "platform/core/Assets.h"
#include "platform/core/Component.h"

#include <cstdint>

namespace zk {

template <class T> class TypeBuilder;

class AudioSource final : public Component {
    ZK_TYPE(AudioSource)
    SoundClip clip;
    float volume = 1; // 0..1
    bool loop = false;
    bool playOnAwake = false; // play the clip each time the source becomes enabled and active

    static void describe(TypeBuilder<AudioSource>& t);
    ~AudioSource() override;

    // Starts the clip from its beginning, replacing the main voice if it was playing.
    void play();
    // Stops the main voice and this source's one-shots.
    void stop();
    // The main voice only; one-shots do not count.
    bool isPlaying() const;
    // Plays `clip` once at volume * volumeScale, leaving the main voice alone.
    void playOneShot(const SoundClip& oneShot, float volumeScale = 1);

    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    std::uint32_t mainVoice_ = 0;
};

} // namespace zk
