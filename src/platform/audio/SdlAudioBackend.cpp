#include "platform/audio/SdlAudioBackend.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>

namespace zk {

namespace {
// ALSA's library prints its own complaints to stderr when there is no sound card (CI, Xvfb,
// containers), a dozen lines before SDL reports the failure we already log. SDL loads the
// library at run time, so its error hook is reached the same way, without ALSA's headers.
void alsaToDebugLog(const char* file, int line, const char* function, int err, const char* format, ...) {
    (void)file, (void)line, (void)err;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::debug("alsa: {}: {}", function ? function : "", text);
}

void quietenAlsa() {
    static const bool done = [] {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        // Kept loaded for the life of the process: the hook must outlive every SDL use of it.
        if (void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL))
            if (void* fn = ::dlsym(lib, "snd_lib_error_set_handler"))
                reinterpret_cast<SetHandler>(fn)(&alsaToDebugLog);
        return true;
    }();
    (void)done;
}
} // namespace

struct SdlAudioBackend::Device {
    SDL_AudioDeviceID id = 0;
    int channels = 2;
    // Guards the mixer between the game thread and SDL's audio thread.
    mutable std::mutex lock;
    AudioMixer mixer;

    static void callback(void* self, Uint8* stream, int bytes) {
        auto* d = static_cast<Device*>(self);
        auto* out = reinterpret_cast<float*>(stream);
        const std::size_t samples = static_cast<std::size_t>(bytes) / sizeof(float);
        std::fill(out, out + samples, 0.0f);
        if (AudioListener::paused()) return; // voices hold their place
        {
            std::lock_guard<std::mutex> g(d->lock);
            d->mixer.mix(out, samples / static_cast<std::size_t>(d->channels), d->channels,
                         AudioMix::gain(AudioBus::Effects), AudioMix::gain(AudioBus::Music));
        }
        // Several loud sounds at once would wrap around in the device's integer format.
        for (std::size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* whyNot) {
    quietenAlsa();
    const bool alreadyUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (whyNot) *whyNot = SDL_GetError();
        return nullptr;
    }
    auto d = std::make_unique<Device>();
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024; // ~23 ms: short enough for a punch to land with its animation
    want.callback = &Device::callback;
    want.userdata = d.get();
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer's format
    // and rate are fixed.
    d->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d->id == 0) {
        if (whyNot) *whyNot = SDL_GetError();
        // Shutting SDL's audio down waits for its device watcher, which ALSA's puts to sleep a
        // tenth of a second at a time: on a machine without sound that was a tenth of a second
        // more before the first frame. So the first failed open leaves the subsystem up until
        // SDL_Quit; a later one only gives back its own hold on it.
        if (alreadyUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    d->channels = have.channels;
    SDL_PauseAudioDevice(d->id, 0);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(d)));
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Device> d) : device_(std::move(d)) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing waits for a running callback, so the mixer is no longer in use afterwards.
    SDL_CloseAudioDevice(device_->id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioBackend::VoiceId SdlAudioBackend::play(const PlayRequest& r) {
    if (!r.clip) return 0;
    std::lock_guard<std::mutex> g(device_->lock);
    return device_->mixer.start(r.clip, r.volume, r.loop, r.bus);
}

void SdlAudioBackend::stop(VoiceId id) {
    std::lock_guard<std::mutex> g(device_->lock);
    device_->mixer.stop(id);
}

void SdlAudioBackend::stopAll() {
    std::lock_guard<std::mutex> g(device_->lock);
    device_->mixer.stopAll();
}

void SdlAudioBackend::setVolume(VoiceId id, float volume) {
    std::lock_guard<std::mutex> g(device_->lock);
    device_->mixer.setVolume(id, volume);
}

bool SdlAudioBackend::isPlaying(VoiceId id) const {
    std::lock_guard<std::mutex> g(device_->lock);
    return device_->mixer.isPlaying(id);
}

void SdlAudioBackend::update(float unscaledDt) {
    (void)unscaledDt; // the device keeps its own time
}

std::string SdlAudioBackend::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

} // namespace zk
