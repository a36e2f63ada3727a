/*
 * Passes a component's play and stop calls to the world's AudioSystem. One main voice is
 * remembered in mainVoice_, which play() replaces and isPlaying() asks about; one-shots are
 * started without keeping their ids. Enabling may start the main voice, and disabling stops
 * everything the source has sounding.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace zk {

ZK_DEFINE_TYPE(AudioSource, "AudioSource")

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.op("Play", &AudioSource::play);
    t.op("Stop", &AudioSource::stop);
}

namespace {
AudioSystem* audioOf(const AudioSource& s) {
    // Inactive sources and templates get no audio system, so their play requests do nothing.
    if (!s.isActiveAndEnabled() || s.gameObject().isTemplate()) return nullptr;
    return s.world().system<AudioSystem>();
}
} // namespace

AudioSource::~AudioSource() {
    // The world disables a source before destroying it, which stopped its voices; this covers a
    // source torn down without that.
    if (mainVoice_ != 0)
        if (World* w = World::current())
            if (auto* sys = w->system<AudioSystem>()) sys->stopAllOf(*this);
}

void AudioSource::play() {
    AudioSystem* sys = audioOf(*this);
    if (!sys) return;
    // Restarts rather than layers: the earlier main voice is cut, while one-shots go on.
    if (mainVoice_ != 0) sys->stop(mainVoice_);
    mainVoice_ = sys->play(*this, clip, volume, loop, true);
}

void AudioSource::stop() {
    // Skips the active check that play() makes, so an inactive source can still be silenced.
    if (auto* sys = world().system<AudioSystem>()) sys->stopAllOf(*this);
    mainVoice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (mainVoice_ == 0) return false;
    auto* sys = world().system<AudioSystem>();
    return sys && sys->isPlaying(mainVoice_);
}

void AudioSource::playOneShot(const SoundClip& oneShot, float volumeScale) {
    // The volume is fixed at this moment: 0.5 with a scale of 0.5 plays at 0.25.
    if (AudioSystem* sys = audioOf(*this)) sys->play(*this, oneShot, volume * volumeScale, false, false);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

} // namespace zk
