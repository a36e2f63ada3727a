#pragma once
// Sound on the desktop: an SDL audio device (44.1 kHz stereo float) whose callback mixes the
// voices under a lock. Opening it initialises SDL's audio subsystem, destroying it closes the
// device and releases the subsystem again. Where no device can be opened (CI, Xvfb, a machine
// without sound) open() says why and returns nullptr, and AudioSystem records instead; the
// subsystem then stays up until SDL_Quit (see open()).
#include "platform/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace zk {

class SdlAudioBackend final : public AudioBackend {
public:
    static std::unique_ptr<SdlAudioBackend> open(std::string* whyNot = nullptr);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    VoiceId play(const PlayRequest& request) override;
    void stop(VoiceId id) override;
    void stopAll() override;
    void setVolume(VoiceId id, float volume) override;
    bool isPlaying(VoiceId id) const override;
    void update(float unscaledDt) override;
    const char* name() const override { return "sdl"; }

    // The SDL driver in use ("pulseaudio", "alsa", "dummy" ...).
    std::string driver() const;

private:
    struct Device;
    explicit SdlAudioBackend(std::unique_ptr<Device> d);
    std::unique_ptr<Device> device_;
};

} // namespace zk
