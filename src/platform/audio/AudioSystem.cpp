#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicSynth.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

namespace zk {

namespace {
// NaN is handled first because clamp would hand it back unchanged: comparisons with NaN are false.
float unitVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
} // namespace

AudioSystem::AudioSystem(Backend backend) {
    if (backend == Backend::Sdl) {
        std::string why;
        if (auto sdl = SdlAudioBackend::open(&why)) {
            Log::debug("audio: playing through SDL ({})", sdl->driver());
            backend_ = std::move(sdl);
        } else {
            Log::info("audio: no audio device ({}); sounds are recorded, not heard", why);
        }
    }
    // Reached when recording was asked for and also when SDL failed to open. recording_ only
    // points into what backend_ owns.
    if (!backend_) {
        auto r = std::make_unique<RecordingAudioBackend>();
        recording_ = r.get();
        backend_ = std::move(r);
    }
    // More voices than the mixer can sound at once never exist, so this never grows.
    voices_.reserve(AudioMixer::kMaxVoices);
}

AudioSystem::~AudioSystem() {
    if (World* w = World::current()) w->removeSystem(this);
}

AudioBackend::VoiceId AudioSystem::play(AudioSource& source, const SoundClip& clip, float volume, bool loop, bool main) {
    AudioBackend::PlayRequest r;
    r.clipName = clip.name;
    r.clip = SoundLibrary::get(clip);
    r.source = source.gameObject().name();
    r.volume = unitVolume(volume);
    r.loop = loop;
    const AudioBackend::VoiceId v = backend_->play(r);
    // A back end that starts nothing returns 0, and then no entry is made. The stored volume is
    // the clamped one, which endOfFrame later compares against.
    if (v != 0) {
        // A voice the mixer stole from an older one-shot leaves that entry behind until the
        // end of the frame: room for both.
        if (voices_.size() == voices_.capacity()) reapEnded();
        voices_.push_back({v, source.handle(), main, r.volume});
    }
    return v;
}

void AudioSystem::stop(AudioBackend::VoiceId voice) {
    if (voice == 0) return;
    backend_->stop(voice);
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].voice == voice) {
            forget(i);
            break;
        }
}

void AudioSystem::stopAllOf(const AudioSource& source) {
    // The index stays put after forget, because the last entry has just moved into slot i and
    // still needs checking.
    for (std::size_t i = 0; i < voices_.size();) {
        if (voices_[i].source == source.handle()) {
            backend_->stop(voices_[i].voice);
            forget(i);
        } else {
            ++i;
        }
    }
}

bool AudioSystem::isPlaying(AudioBackend::VoiceId voice) const { return voice != 0 && backend_->isPlaying(voice); }

// Removes entry i by overwriting it with the last one, so the order of voices_ is not kept.
// mainVoice_ is cleared only if it still names this voice; a source that has since started another
// main voice keeps the newer id.
void AudioSystem::forget(std::size_t i) {
    if (voices_[i].main)
        if (auto* s = static_cast<AudioSource*>(Object::resolve(voices_[i].source)))
            if (s->mainVoice_ == voices_[i].voice) s->mainVoice_ = 0;
    voices_[i] = voices_.back();
    voices_.pop_back();
}

void AudioSystem::reapEnded() {
    for (std::size_t i = 0; i < voices_.size();) {
        if (!backend_->isPlaying(voices_[i].voice)) {
            forget(i);
        } else {
            ++i;
        }
    }
}

std::map<std::string, std::shared_ptr<const AudioClip>>& AudioSystem::madeMusic() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> made;
    return made;
}

void AudioSystem::endOfFrame(World& world) {
    (void)world;
    takeMadeMusic();
    backend_->update(Time::unscaledDeltaTime());
    reapEnded();
    for (Tracked& t : voices_) {
        if (!t.main) continue;
        auto* s = static_cast<AudioSource*>(Object::resolve(t.source));
        if (!s) continue;
        const float v = unitVolume(s->volume);
        if (v != t.volume) {
            backend_->setVolume(t.voice, v);
            t.volume = v;
        }
    }
}

void AudioSystem::onSceneCleared(World& world) {
    (void)world;
    // Every sound of the scene belongs to one of its sources; the music plays on.
    for (std::size_t i = voices_.size(); i-- > 0;) {
        backend_->stop(voices_[i].voice);
        forget(i);
    }
}

void AudioSystem::playMusic(const std::string& clip) {
    if (clip == music_) return;
    if (musicVoice_ != 0) backend_->stop(musicVoice_);
    musicVoice_ = 0;
    music_ = clip;
    if (clip.empty()) return;
    if (recording_) {
        startMusic(nullptr);
        return;
    }
    // Making a loop takes a tenth of a second or so: it is made aside, once, and starts when
    // ready, rather than holding up the frame that asked for it (the first one, or a scene load).
    // A file of its name in the sounds' directory is the sound library's to read.
    const std::string file = SoundLibrary::soundDir() + "/" + clip + ".wav";
    std::error_code ec;
    if (auto made = madeMusic().find(clip); made != madeMusic().end()) {
        startMusic(made->second);
    } else if (std::filesystem::is_regular_file(file, ec) || !MusicSynth::isMusic(clip)) {
        startMusic(SoundLibrary::get(clip));
    } else if (!making_.valid() || makingName_ != clip) {
        makingName_ = clip;
        making_ = std::async(std::launch::async, [clip] {
            std::optional<AudioClip> m = MusicSynth::make(clip);
            return m ? std::make_shared<const AudioClip>(std::move(*m)) : nullptr;
        });
    }
}

void AudioSystem::startMusic(std::shared_ptr<const AudioClip> clip) {
    AudioBackend::PlayRequest r;
    r.clipName = music_;
    r.clip = std::move(clip);
    r.source = "music";
    r.loop = true;
    r.bus = AudioBus::Music;
    musicVoice_ = backend_->play(r);
}

void AudioSystem::takeMadeMusic() {
    if (!making_.valid() || making_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    std::shared_ptr<const AudioClip> clip = making_.get();
    madeMusic()[makingName_] = clip;
    if (makingName_ == music_ && musicVoice_ == 0) startMusic(std::move(clip));
    // Asked for another while this one was being made: make that one now.
    else if (!music_.empty() && musicVoice_ == 0 && !madeMusic().count(music_)) {
        const std::string wanted = music_;
        music_.clear();
        playMusic(wanted);
    }
}

} // namespace zk
