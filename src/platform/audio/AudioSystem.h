#pragma once
// Audio for one World: owns the back end and the bookkeeping of which source plays which voice.
// Tests and headless runs use Backend::Recording; the desktop asks for Backend::Sdl, which falls
// back to recording (one info line, never an error) when no audio device opens.
//
// Once a frame, at the end of it, the system hands the back end the unscaled frame time, lets
// playing main voices follow their source's volume and forgets voices that have ended. A scene
// clear stops every sound but the music. The system must outlive its registration with the world; destroying
// it removes it from the current world.
#include "platform/audio/AudioBackend.h"
#include "platform/core/Assets.h"
#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class AudioSource;
class RecordingAudioBackend;

class AudioSystem final : public WorldSystem {
public:
    enum class Backend { Recording, Sdl };

    explicit AudioSystem(Backend backend = Backend::Recording);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& backend() { return *backend_; }
    // The recording back end in use, or nullptr while sound goes to a device.
    RecordingAudioBackend* recording() { return recording_; }

    void endOfFrame(World& world) override;
    void onSceneCleared(World& world) override;

    // Source side (AudioSource calls these). A voice of 0 means nothing sounds.
    AudioBackend::VoiceId play(AudioSource& source, const SoundClip& clip, float volume, bool loop, bool main);
    void stop(AudioBackend::VoiceId voice);
    void stopAllOf(const AudioSource& source);
    bool isPlaying(AudioBackend::VoiceId voice) const;

    // Music: one loop at a time on the music bus, going on across scene loads until another is
    // asked for. Asking for the one playing changes nothing; an empty name stops it. The
    // recording back end records the request without making the music; otherwise a loop made
    // in code is made on a thread of its own the first time and starts at the end of the frame
    // in which it is ready.
    void playMusic(const std::string& clip);
    const std::string& music() const { return music_; }
    bool isMusicPlaying() const { return musicVoice_ != 0 && backend_->isPlaying(musicVoice_); }

private:
    struct Tracked {
        AudioBackend::VoiceId voice;
        Handle source;
        bool main;
        float volume;
    };
    void forget(std::size_t i);
    void reapEnded();

    std::unique_ptr<AudioBackend> backend_;
    RecordingAudioBackend* recording_ = nullptr;
    std::vector<Tracked> voices_;
    void startMusic(std::shared_ptr<const AudioClip> clip);
    void takeMadeMusic();
    // The loops made so far in this process, by name.
    static std::map<std::string, std::shared_ptr<const AudioClip>>& madeMusic();

    std::string music_;
    AudioBackend::VoiceId musicVoice_ = 0;
    std::future<std::shared_ptr<const AudioClip>> making_;
    std::string makingName_;
};

} // namespace zk
